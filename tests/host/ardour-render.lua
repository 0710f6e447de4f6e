-- Renders one mono or stereo signal through Velmora in a headless Ardour session (luasession, the
-- "None (Dummy)" backend), once per job, each into its own float WAV.
--
--   luasession ardour-render.lua FOLDER RATE BLOCK FRAMES EXPORT_PRESET PLUGIN CHANNELS JOB...
--
-- PLUGIN is TYPE:NAME, "VST3:Velmora" or "LV2:urn:velmora:mono" (an LV2 plug-in by its URI);
-- every plug-in Ardour finds whose name or URI starts with "Velmora" or "urn:velmora:" is
-- reported ("FOUND TYPE name=... id=..."). CHANNELS is 1 (a mono track into a mono master) or
-- 2 (a stereo track into the stereo master).
-- FOLDER holds input-C.wav (mono float) for each channel C from 0; the session is made in
-- FOLDER/session and job k is exported to FOLDER/out-k.wav (one channel per track channel). The
-- insert Ardour made is reported once ("INSERT count=... in=... out=..."): how many instances
-- of the plug-in it runs and the streams in and out of the insert and of each instance. A JOB is "-" (the plug-in as it is) or fields joined by "|":
-- "preset=NAME" selects that preset as a user does, from Ardour's preset list, and "NAME=VALUE"
-- sets a parameter to a plain value through Ardour, and "reload" saves the session, closes it and
-- loads it again, taking the plug-in as the session brought it back, in that order. Ardour's preset list is
-- reported once ("PRESET name"), and after each job the values of Ardour's controls
-- ("VALUE k LABEL=VALUE"). Every report line starts with "VELMORA "; any failure ends the script
-- with error(), so luasession exits non-zero. Ardour 7.3 corrupts its heap now and then when one
-- session exports more than once (also with its own plug-ins): give it one job per session.

local folder, rate, block, frames, exportPreset = arg[1], tonumber(arg[2]), tonumber(arg[3]), tonumber(arg[4]), arg[5]
local pluginType, pluginName = (arg[6] or ""):match("^(%u+%d?):(.+)$")
local channels = tonumber(arg[7])
local jobs = {}
for i = 8, #arg do table.insert(jobs, arg[i]) end

local function report(...)
  io.stdout:write("VELMORA " .. string.format(...) .. "\n")
  io.stdout:flush()  -- a crash in the plug-in must not lose what was reported
end

local function fail(...)
  report("ERROR " .. string.format(...))
  error(string.format(...), 0)
end

local types = { VST3 = ARDOUR.PluginType.VST3, LV2 = ARDOUR.PluginType.LV2 }
if not (folder and rate and block and frames and exportPreset and types[pluginType] and (channels == 1 or channels == 2) and #jobs > 0) then
  fail("usage: ardour-render.lua FOLDER RATE BLOCK FRAMES EXPORT_PRESET VST3|LV2:NAME CHANNELS JOB...")
end
local kind = types[pluginType]

local name = "session"
local sessionFolder = folder .. "/" .. name

local function readFile(path)
  local f = io.open(path, "rb") or fail("cannot read %s", path)
  local data = f:read("a")
  f:close()
  return data
end

local function writeFile(path, data)
  local f = io.open(path, "wb") or fail("cannot write %s", path)
  f:write(data)
  f:close()
end

-- The plug-in lists are made on the first engine start; asking before that crashes.
AudioEngine:set_backend("None (Dummy)", "", "")
if AudioEngine:set_buffer_size(block) ~= 0 then fail("the backend refused blocks of %d", block) end
if AudioEngine:set_sample_rate(rate) ~= 0 then fail("the backend refused %d Hz", rate) end
if AudioEngine:start(false) ~= 0 then fail("the backend did not start") end
for info in ARDOUR.LuaAPI.list_plugins():iter() do
  if info.name:find("^Velmora") or info.unique_id:find("^urn:velmora:") then
    local typeName = info.type == ARDOUR.PluginType.LV2 and "LV2" or info.type == ARDOUR.PluginType.VST3 and "VST3" or "other"
    report("FOUND %s name=%q id=%q in=%d out=%d", typeName, info.name, info.unique_id,
           info.n_inputs:n_audio(), info.n_outputs:n_audio())
  end
end
if ARDOUR.LuaAPI.new_plugin_info(pluginName, kind):isnil() then
  fail("Ardour knows no %s plug-in %q (scan cache, VST3_PATH or LV2_PATH)", pluginType, pluginName)
end

-- A session of one track into a master of as many channels, with nothing between them that could
-- alter a sample: no fades, no panner (a track as wide as the master has none in the way), for
-- mono no second channel.
local function makeSession()
  -- No automatic connections: the track's input stays unconnected (only the region is heard) and
  -- its output is connected to the master below, before the session is saved.
  ARDOUR.config():set_input_auto_connect(0)  -- "Manually"
  ARDOUR.config():set_output_auto_connect(0)
  if not create_session(sessionFolder, name, rate) then fail("cannot create a session in %s", sessionFolder) end
  local config = Session:cfg()
  config:set_use_region_fades(false)
  config:set_use_transport_fades(false)
  config:set_use_monitor_fades(false)
  local master = Session:master_out()
  master:set_strict_io(false)
  for _, io in ipairs({ master:input(), master:output() }) do  -- inputs first, then outputs
    while io:n_ports():n_audio() > channels do
      if io:remove_port(io:audio(io:n_ports():n_audio() - 1), nil) ~= 0 then fail("cannot make the master mono") end
    end
    if io:n_ports():n_audio() ~= channels then fail("the master has not %d channels", channels) end
  end
  local tracks = Session:new_audio_track(channels, channels, nil, 1, "track", ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, false)
  if tracks:size() ~= 1 then fail("cannot add a track") end
  -- Connected here, by hand: Ardour's own auto-connection (switched off above) runs in a thread of
  -- its own and, under load, had not yet run when the session was saved, so the track was saved
  -- unconnected and every export was silent.
  local output = tracks:front():output()
  for c = 0, channels - 1 do
    if output:connect(output:audio(c), master:input():audio(c):name(), nil) ~= 0 then
      fail("cannot connect the track to the master")
    end
  end
  Session:save_state("", false, false, false, false, false)
end
makeSession()
-- A route still referenced from Lua outlives its session and breaks the next engine start.
collectgarbage()
collectgarbage()
close_session()

-- luasession cannot import audio: the saved session gets each channel's file as a source (as
-- Ardour's own import splits a file into one per channel), a whole-file region of all of them, one
-- region on the track's playlist at 0, and a session range of FRAMES samples.
local function addInputRegion()
  local path = sessionFolder .. "/" .. name .. ".ardour"
  local xml = readFile(path)
  local superclock = tonumber(xml:match('superclocks%-per%-second="(%d+)"')) or 282240000
  if superclock % rate ~= 0 then fail("%d Hz is not a whole number of superclock ticks", rate) end
  local length = frames * (superclock // rate)
  local nextId = tonumber(xml:match('id%-counter="(%d+)"')) or fail("session without an id counter")
  local wholeId, regionId, rangeId = nextId + 1, nextId + 2, nextId + 3
  local sourceIds, sourceList = {}, ""
  for c = 0, channels - 1 do
    sourceIds[c] = nextId + 10 + c
    sourceList = sourceList .. string.format('<Source name="input-%d.wav" type="audio" flags="" id="%d" ' ..
      'natural-position="a0" captured-for="" channel="0" origin="" gain="1"/>', c, sourceIds[c])
  end
  local function region(regionName, id, whole)
    local sources = ""
    for c = 0, channels - 1 do
      sources = sources .. string.format('source-%d="%d" master-source-%d="%d" ', c, sourceIds[c], c, sourceIds[c])
    end
    return string.format('<Region name="%s" id="%d" type="audio" channels="%d" %s' ..
      'start="a0" length="a%d@a0" whole-file="%d" automatic="%d" import="1" muted="0" opaque="1" ' ..
      'scale-amplitude="1" envelope-active="0" fade-in-active="0" fade-out-active="0" ' ..
      'default-fade-in="0" default-fade-out="0" layering-index="0" stretch="1" shift="1"/>',
      regionName, id, channels, sources, length, whole and 1 or 0, whole and 1 or 0)
  end
  local function replace(pattern, replacement, what)
    local count
    xml, count = xml:gsub(pattern, replacement, 1)
    if count ~= 1 then fail("the saved session has no %s", what) end
  end
  replace("<Sources/>", "<Sources>" .. sourceList .. "</Sources>", "empty source list")
  replace("<Regions/>", "<Regions>" .. region("input", wholeId, true) .. "</Regions>", "empty region list")
  replace('(<Playlist [^>]-type="audio"[^>]-)/>', function(head)
    return head .. ">" .. region("input.1", regionId, false) .. "</Playlist>"
  end, "empty audio playlist")
  replace("<Locations/>", string.format('<Locations><Location id="%d" name="session" start="a0" end="a%d" ' ..
    'flags="IsSessionRange" locked="0" timestamp="0" cue="0"/></Locations>', rangeId, length), "empty location list")
  replace('id%-counter="%d+"', string.format('id-counter="%d"', nextId + 100), "id counter")
  writeFile(path, xml)
  for c = 0, channels - 1 do
    local file = "/input-" .. c .. ".wav"
    writeFile(sessionFolder .. "/interchange/" .. name .. "/audiofiles" .. file, readFile(folder .. file))
  end
end
addInputRegion()

if not load_session(sessionFolder, name) then fail("cannot load the session again") end
local function findTrack()
  for route in Session:get_routes():iter() do
    if route:name() == "track" then return route:to_track() end
  end
end
local track = findTrack()
if not track or track:playlist():n_regions() ~= 1 then fail("the track did not get the input region") end
-- What was saved is what plays: a track that does not reach the master exports silence.
for c = 0, channels - 1 do
  if not track:output():audio(c):connected_to(Session:master_out():input():audio(c):name()) then
    fail("the track's output is not connected to the master")
  end
  if track:input():audio(c):connected() then fail("the track's input is connected to the backend") end
end

local processor = ARDOUR.LuaAPI.new_plugin(Session, pluginName, kind, "")
if processor:isnil() then fail("Ardour could not instantiate %s", pluginName) end
if track:add_processor_by_index(processor, 0, nil, true) ~= 0 then fail("the track refused the plug-in") end
local insert = processor:to_insert()
local plugin = insert:plugin(0)
report("PLUGIN name=%q maker=%q", plugin:name(), plugin:maker())
-- One instance for the track's channels, or copies of it side by side (Ardour's replication).
report("INSERT count=%d in=%d out=%d natural_in=%d natural_out=%d", insert:get_count(),
       insert:input_streams():n_audio(), insert:output_streams():n_audio(),
       insert:natural_input_streams():n_audio(), insert:natural_output_streams():n_audio())

-- Ardour's parameter index of each label, as a user sees them in the generic editor.
local indexOf, labelAt = {}, {}
local index = 0
while true do
  local id, found = plugin:nth_parameter(index, true)
  if not found[2] then break end
  local _, descriptor = plugin:get_parameter_descriptor(id, ARDOUR.ParameterDescriptor())
  indexOf[descriptor[2].label] = index
  labelAt[index] = descriptor[2].label
  index = index + 1
end

local function split(text)
  local fields = {}
  for field in string.gmatch(text, "[^|]+") do table.insert(fields, field) end
  return fields
end

-- The preset list as Ardour's preset menu shows it, entry by entry: Ardour names a VST 3
-- factory preset "VST3-P:<class ID>:<4-digit program number>" (luasession cannot list them);
-- an LV2 plug-in's presets are on its plug-in information, as the bundle describes them.
if kind == ARDOUR.PluginType.VST3 then
  for k = 0, 9999 do
    local record = plugin:preset_by_uri(string.format("VST3-P:%s:%04d", plugin:unique_id(), k))
    if not (record and record.valid) then break end
    report("PRESET %s", record.label)
  end
else
  for record in plugin:get_info():get_presets(false):iter() do
    report("PRESET %s", record.label)
  end
end

-- The session saved, closed and loaded again; the plug-in is the one the session brought back.
local function reload()
  processor, plugin, track = nil, nil, nil
  Session:save_state("", false, false, false, false, false)
  collectgarbage()
  collectgarbage()
  close_session()
  if not load_session(sessionFolder, name) then fail("cannot load the saved session") end
  track = findTrack() or fail("the reloaded session has no track")
  processor = track:nth_plugin(0)
  if processor:isnil() then fail("the reloaded track holds no plug-in") end
  plugin = processor:to_insert():plugin(0)
  report("RELOADED %q", plugin:name())
end

local function applyJob(job)
  if job == "-" then return end
  for _, field in ipairs(split(job)) do
    local label, value = field:match("^(.-)=(.*)$")
    if field == "reload" then
      reload()
    elseif label == "preset" then
      local record = plugin:preset_by_label(value)
      if not (record and record.valid) then fail("no preset %q in Ardour's preset list", value) end
      if not plugin:load_preset(record) then fail("Ardour could not load preset %q", value) end
      report("SELECTED %q", value)
    else
      local at = label and indexOf[label]
      if not at then fail("no parameter %q", tostring(label)) end
      if not ARDOUR.LuaAPI.set_processor_param(processor, at, tonumber(value)) then
        fail("Ardour refused %s=%s", label, value)
      end
      report("SET %s=%s", label, value)
    end
  end
end

for k, job in ipairs(jobs) do
  applyJob(job)
  -- The changes reach the plug-in in process calls. Generous: a loaded machine may be slow, and
  -- the wait ends as soon as the calls have run.
  if not ARDOUR.LuaAPI.wait_for_process_callback(8, 20000) then fail("the engine stopped processing") end
  -- What Ardour's own controls (its generic editor, its automation lanes) hold now.
  for at = 0, index - 1 do
    report("VALUE %d %s=%.9g", k, labelAt[at], ARDOUR.LuaAPI.get_processor_param(processor, at, true))
  end
  local export = Session:simple_export()  -- one per file: a used one exports nothing more
  if not export:set_preset(exportPreset) then fail("no export preset %s on ARDOUR_EXPORT_FORMATS_PATH", exportPreset) end
  export:set_folder(folder .. "/export")
  export:set_name("out-" .. k)
  export:set_range(0, frames)
  if not export:check_outputs() then fail("nothing to export") end
  if not export:run_export() then fail("export %d failed", k) end
  local file = folder .. "/export/out-" .. k .. ".wav"
  if not ARDOUR.LuaAPI.file_test(file, ARDOUR.LuaAPI.FileTest.Exists) then fail("export %d wrote no file", k) end
  writeFile(folder .. "/out-" .. k .. ".wav", readFile(file))
  report("EXPORTED %d", k)
end

processor, insert, plugin, track = nil, nil, nil, nil
collectgarbage()
close_session()
