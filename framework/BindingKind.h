#pragma once

// Which host binding drives a plug-in base (IEffectBase::GetBindingKind). The editor branches
// on it: under the VST 3 binding a right-click asks the host for its parameter menu.
constexpr int kVst3BindingKind = 1;
constexpr int kLv2BindingKind = 2;
