-- Run by ardour7-lua from ardour-editor.sh: makes the session "editor" in the folder given as
-- the first argument, with one mono track "track" holding the plug-in of type arg[2] ("VST3",
-- the default, or "LV2") and name arg[3] (default "Velmora") before its fader, saves it and
-- prints the ids of the track and of the plug-in, which name the plug-in's window in the
-- session's UI state:
--   VELMORA-SESSION route=ID proc=ID
local folder = arg[1]
if not folder then error("usage: ardour-editor-session.lua SESSION_FOLDER [VST3|LV2 NAME]", 0) end
local kind = arg[2] == "LV2" and ARDOUR.PluginType.LV2 or ARDOUR.PluginType.VST3
local name = arg[3] or "Velmora"

AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:set_sample_rate(48000)
AudioEngine:set_buffer_size(1024)
if AudioEngine:start(false) ~= 0 then error("the Dummy backend does not start", 0) end
if ARDOUR.LuaAPI.new_plugin_info(name, kind):isnil() then
  error("Ardour does not know " .. name .. " (scan cache, LV2_PATH?)", 0)
end
if not create_session(folder, "editor", 48000) then error("create_session failed", 0) end

local tracks = Session:new_audio_track(1, 1, nil, 1, "track", ARDOUR.PresentationInfo.max_order,
  ARDOUR.TrackMode.Normal, true)
if tracks:size() ~= 1 then error("no track", 0) end
local track = tracks:front()
local proc = ARDOUR.LuaAPI.new_plugin(Session, name, kind, "")
if proc:isnil() then error("Velmora does not instantiate", 0) end
if track:add_processor_by_index(proc, 0, nil, true) ~= 0 then error("the track refused Velmora", 0) end
print(string.format("VELMORA-SESSION route=%s proc=%s", track:to_stateful():id():to_s(),
  proc:to_stateful():id():to_s()))

-- no session object may stay referenced when the session closes
proc, track, tracks = nil, nil, nil
Session:save_state("", false, false, false, false, false)
collectgarbage()
collectgarbage()
close_session()
