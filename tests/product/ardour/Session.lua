-- Run by ardour7-lua for ArdourSessionTest's cases: a new session with the instrument on a track (with J7_ARDOUR_REOPEN
-- set, the session saved there before, reopened), then commands from the driver, one a line, each answered with one
-- line that starts with "ardour-test: ":
--   SET i v      the host sets the plug-in's automation parameter i to v, as automation does ("true")
--   LANE i v     an automation lane in Play on parameter i, holding v from the session's start on (the parameter's
--                name); with the transport stopped Ardour plays it at once, and at a reopened session's load
--   WAIT i v     waits until the plug-in reports v for parameter i ("ok", or the value it kept reporting)
--   CLEAN        marks the plug-in's state as the user's own: a preset saved and loaded again ("CLEAN")
--   STATE        whether Ardour has heard of a change of the plug-in's state since ("MODIFIED", "UNMODIFIED")
--   MODIFIED [n] waits until it has, n polls at most (the answer as for STATE)
--   SAVE         saves the session at once ("SAVED CHUNK", or "SAVED NONE" when it holds no chunk of the plug-in)
--   CONNECTED    waits until a save holds the plug-in's chunk: a fresh instance's connection has received the
--                synthesizer's data ("CONNECTED", or "NOT CONNECTED")
--   QUIT         closes the session ("DONE")
-- Ardour marks a session modified in Plugin::state_changed, which also marks the plug-in's "parameter changed since
-- the last preset"; Ardour 7's Lua reads neither directly (it has no Session:dirty()), so the saved session tells.
-- A parameter the host sets marks the latter too (not the session): CLEAN comes after the last SET.

local folder = os.getenv("J7_ARDOUR_SESSION")
local reopen = os.getenv("J7_ARDOUR_REOPEN") == "1"

local function say(text)
  print("ardour-test: " .. text)
  io.stdout:flush()
end

-- Bounds only against a plug-in that never gets there.
local kPolls = 600
local kPollMicroseconds = 100000

local function run()
  local insert
  if reopen then
    if not load_session(folder, "j7") then return "FAIL not reopened" end
    local track = Session:route_by_name("J7")
    if track:isnil() then return "FAIL no track" end
    insert = track:nth_plugin(0)
    if insert:isnil() then return "FAIL no plug-in" end
  else
    if not create_session(folder, "j7", 48000) then return "FAIL no session" end
    insert = ARDOUR.LuaAPI.new_plugin(Session, "J7Editor", ARDOUR.PluginType.LXVST, "")
    if insert:isnil() then return "FAIL no plug-in" end
    local tracks = Session:new_audio_track(1, 2, nil, 1, "J7", ARDOUR.PresentationInfo.max_order,
                                           ARDOUR.TrackMode.Normal, true)
    if tracks:front():add_processor_by_index(insert, 0, nil, true) ~= 0 then return "FAIL not added" end
  end
  local plugin = insert:to_insert():plugin(0)

  -- A parameter's name is asked on the plug-in's message thread, behind whatever that thread has queued; twice,
  -- so that what ran before the first one queued has run too. While a transfer runs there (the connection's
  -- receive-all) it is answered at once instead.
  local function settle()
    plugin:parameter_label(0)
    plugin:parameter_label(0)
  end

  -- The session as saved now. Ardour keeps the plug-in's chunk in it, and none when the plug-in gives none: a fresh
  -- instance has nothing to save until its connection has received the synthesizer's data.
  local function saved()
    Session:save_state("", false, false, false, false, false)
    local file = io.open(folder .. "/j7.ardour")
    local xml = file:read("a")
    file:close()
    return xml
  end

  local function holds_chunk(xml) return xml:find("<chunk program=", 1, true) ~= nil end

  local function modified()
    settle()
    return saved():find('parameter-changed-since-last-preset="1"', 1, true) ~= nil
  end

  -- The value the plug-in reports to its host, read after what its message thread had queued.
  local function parameter(index)
    settle()
    return (ARDOUR.LuaAPI.get_processor_param(insert, index, true))
  end

  settle()
  say("READY")
  for line in io.lines() do
    local command, a, b = line:match("^(%S+)%s*(%S*)%s*(%S*)$")
    if command == "SET" then
      say(tostring(ARDOUR.LuaAPI.set_processor_param(insert, tonumber(a), tonumber(b))))
    elseif command == "LANE" then
      local index, value = tonumber(a), tonumber(b)
      local lane, events, descriptor = ARDOUR.LuaAPI.plugin_automation(insert, index)
      if lane:isnil() then return "FAIL no lane" end
      events:add(Temporal.timepos_t(0), value, false, false)
      events:add(Temporal.timepos_t(Session:nominal_sample_rate() * 60), value, false, false)
      local control = insert:to_insert():to_automatable():automation_control(
          Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, index), false)
      if control:isnil() then return "FAIL no control" end
      control:set_automation_state(ARDOUR.AutoState.Play)
      say(descriptor.label)
    elseif command == "WAIT" then
      local index, wanted = tonumber(a), tonumber(b)
      local value = parameter(index)
      for _ = 1, kPolls do
        if math.abs(value - wanted) < 0.01 then break end
        ARDOUR.LuaAPI.usleep(kPollMicroseconds)
        value = parameter(index)
      end
      say(math.abs(value - wanted) < 0.01 and "ok" or tostring(value))
    elseif command == "CLEAN" then
      settle()
      plugin:save_preset("j7-test")
      if not plugin:load_preset(plugin:preset_by_label("j7-test")) then return "FAIL preset not loaded" end
      say("CLEAN")
    elseif command == "STATE" then
      say(modified() and "MODIFIED" or "UNMODIFIED")
    elseif command == "MODIFIED" then
      local changed = modified()
      for _ = 1, tonumber(a) or kPolls do
        if changed then break end
        ARDOUR.LuaAPI.usleep(kPollMicroseconds)
        changed = modified()
      end
      say(changed and "MODIFIED" or "UNMODIFIED")
    elseif command == "SAVE" then
      say(holds_chunk(saved()) and "SAVED CHUNK" or "SAVED NONE")
    elseif command == "CONNECTED" then
      -- Three times the other polls' bound: on a loaded machine the connection may take that long, and the driver's
      -- own guard is longer still.
      local connected = holds_chunk(saved())
      for _ = 1, 3 * kPolls do
        if connected then break end
        ARDOUR.LuaAPI.usleep(kPollMicroseconds)
        connected = holds_chunk(saved())
      end
      say(connected and "CONNECTED" or "NOT CONNECTED")
    elseif command == "QUIT" then
      return "DONE"
    else
      return "FAIL unknown command " .. line
    end
  end
  return "FAIL no QUIT"
end

say(run())
close_session()
