-- Run by ardour7-lua for ArdourTypingX11Test: makes a session with the instrument on a track for Ardour's GUI to open,
-- its plug-in window marked as open, as Ardour saves a session whose plug-in window was open when it was saved: the GUI
-- opens that window with the session. Says "ardour-test: DONE", or "ardour-test: FAIL ..." with what went wrong.

local folder = os.getenv("J7_ARDOUR_SESSION")

local function make()
  if not create_session(folder, "j7", 48000) then return nil, "FAIL no session" end
  local insert = ARDOUR.LuaAPI.new_plugin(Session, "J7Editor", ARDOUR.PluginType.LXVST, "")
  if insert:isnil() then return nil, "FAIL no plug-in" end
  local tracks = Session:new_audio_track(1, 2, nil, 1, "J7", ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true)
  local track = tracks:front()
  if track:add_processor_by_index(insert, 0, nil, true) ~= 0 then return nil, "FAIL not added" end
  Session:save_state("", false, false, false, false, false)
  -- The GUI names a processor's window after the route and the processor.
  return string.format("P-%s-%s", track:to_stateful():id():to_s(), insert:to_stateful():id():to_s())
end

-- The window's state goes where the GUI keeps it, in the session's extra state, once the session is closed.
local function mark_open(window)
  local path = folder .. "/j7.ardour"
  local file = io.open(path)
  local xml = file:read("a")
  file:close()
  if xml:find("<Extra>", 1, true) then return "FAIL the session holds GUI state already" end
  local at = xml:find("</Session>", 1, true)
  if not at then return "FAIL no session end" end
  local state = '  <Extra>\n    <UI>\n      <Window name="' .. window ..
                '" visible="1" x-off="40" y-off="40" x-size="0" y-size="0"/>\n    </UI>\n  </Extra>\n'
  file = io.open(path, "w")
  file:write(xml:sub(1, at - 1) .. state .. xml:sub(at))
  file:close()
  return "DONE"
end

local window, failure = make()
close_session()
print("ardour-test: " .. (window and mark_open(window) or failure))
io.stdout:flush()
