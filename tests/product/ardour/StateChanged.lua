-- Run by ardour7-lua for ArdourSessionTest: a new session with the instrument on a track, its state marked as the
-- user's own (a preset saved and loaded again), then a change the synthesizer sends. Ardour marks a session
-- modified in Plugin::state_changed, which also marks the plug-in's "parameter changed since the last preset";
-- Ardour 7's Lua reads neither directly, so the saved session tells. Lines for the driver start with "ardour-test: ".

local folder = os.getenv("J7_ARDOUR_SESSION")

local function say(text)
  print("ardour-test: " .. text)
  io.stdout:flush()
end

local function run()
  if not create_session(folder, "j7", 48000) then return "FAIL no session" end
  local insert = ARDOUR.LuaAPI.new_plugin(Session, "J7Editor", ARDOUR.PluginType.LXVST, "")
  if insert:isnil() then return "FAIL no plug-in" end
  local tracks = Session:new_audio_track(1, 2, nil, 1, "J7", ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true)
  if tracks:front():add_processor_by_index(insert, 0, nil, true) ~= 0 then return "FAIL not added" end
  local plugin = insert:to_insert():plugin(0)

  -- A parameter's name is asked on the plug-in's message thread, behind whatever that thread has queued; twice,
  -- so that what ran before the first one queued has run too.
  local function settle()
    plugin:parameter_label(0)
    plugin:parameter_label(0)
  end

  local function modified()
    settle()
    Session:save_state("", false, false, false, false, false)
    local file = io.open(folder .. "/j7.ardour")
    local xml = file:read("a")
    file:close()
    return xml:find('parameter-changed-since-last-preset="1"', 1, true) ~= nil
  end

  settle()
  plugin:save_preset("j7-test")
  if not plugin:load_preset(plugin:preset_by_label("j7-test")) then return "FAIL preset not loaded" end
  if modified() then return "FAIL modified before any change" end

  say("READY")
  io.read("l")
  -- The change reaches the plug-in over the link; the bound only guards against a plug-in that never tells.
  for _ = 1, 600 do
    if modified() then return "MODIFIED" end
    ARDOUR.LuaAPI.usleep(100000)
  end
  return "UNMODIFIED"
end

say(run())
close_session()
