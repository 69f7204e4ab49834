// The text of the script that builds the main table's older event functions on the "event" table.
#pragma once

// Wraps each given function in small handlers registered on the "event" table, and returns at once
// if that table is missing. A mouse function gets (x, y, button, kind, wheel): pressing button 3
// at (10, 20) calls f(10, 20, 4, 1, 0), every tick then repeats it with kind 3 at the latest
// position, and a release sends 2, or 4 or 5 by its reason. Reason 2 leaves the button held, so
// the ticks go on. Key functions get text, which is empty for keys outside 0 to 255, then the key
// number, modifiers, and 1 or 2; repeats are dropped. Step functions go straight to the tick list.
inline constexpr char EVENT_COMPATIBILITY_SCRIPT[] = R"lua(if type(event) ~= "table" then
	return
end

local events = event
local register, unregister = events.register, events.unregister
local pcall, error, type, ipairs = pcall, error, type, ipairs
local char, upper = string.char, string.upper

-- The control, shift and alt keys and the arrows, by scan code, as the key numbers older scripts know.
local keyTable = {
	[225] = 304, [229] = 303, [224] = 306, [228] = 305, [226] = 308, [230] = 307,
	[82] = 273, [81] = 274, [79] = 275, [80] = 276,
}

-- What a US keyboard gives with shift held.
local shiftTable = {
	["`"] = "~", ["1"] = "!", ["2"] = "@", ["3"] = "#", ["4"] = "$", ["5"] = "%", ["6"] = "^", ["7"] = "&",
	["8"] = "*", ["9"] = "(", ["0"] = ")", ["-"] = "_", ["="] = "+", ["["] = "{", ["]"] = "}", ["\\"] = "|",
	[";"] = ":", ["'"] = "\"", [","] = "<", ["."] = ">", ["/"] = "?",
}

local function checkFunction(f, name)
	if type(f) ~= "function" then
		error("bad argument #1 to '" .. name .. "' (function expected, got " .. type(f) .. ")", 3)
	end
end

-- Each function registered through these calls keeps the list of its (event, handler) pairs, so that it is
-- registered once and can be taken out again.
local function registerAll(registered, f, handlers)
	for _, entry in ipairs(handlers) do
		register(entry[1], entry[2])
	end
	registered[f] = handlers
end

local function unregisterAll(registered, f)
	local handlers = registered[f]
	if not handlers then
		return
	end
	for _, entry in ipairs(handlers) do
		unregister(entry[1], entry[2])
	end
	registered[f] = nil
end

function qzl.register_step(f)
	register(events.tick, f)
end

function qzl.unregister_step(f)
	unregister(events.tick, f)
end

local mouseFunctions = {}

local function oldButton(button)
	if button == 3 then
		return 4
	end
	return button
end

function qzl.register_mouseclick(f)
	checkFunction(f, "register_mouseclick")
	if mouseFunctions[f] then
		return
	end
	local mousex, mousey, mousedown = -1, -1, -1
	local function down(x, y, button)
		button = oldButton(button)
		mousex, mousey, mousedown = x, y, button
		return f(x, y, button, 1, 0)
	end
	local function up(x, y, button, reason)
		-- The release sent when the game screen loses the focus, with no button held here.
		if mousedown == -1 and reason == 1 then
			return
		end
		button = oldButton(button)
		local kind = 2
		if reason == 1 then
			kind = 4
		elseif reason == 2 then
			kind = 5
		end
		if reason ~= 2 then
			mousedown = -1
		end
		return f(x, y, button, kind, 0)
	end
	local function move(x, y)
		mousex, mousey = x, y
	end
	local function wheel(x, y, d)
		return f(x, y, 0, 0, d)
	end
	local function tick()
		if mousedown ~= -1 then
			return f(mousex, mousey, mousedown, 3, 0)
		end
	end
	registerAll(mouseFunctions, f, {
		{ events.mousedown, down }, { events.mouseup, up }, { events.mousemove, move },
		{ events.mousewheel, wheel }, { events.tick, tick },
	})
end
qzl.register_mouseevent = qzl.register_mouseclick

function qzl.unregister_mouseclick(f)
	unregisterAll(mouseFunctions, f)
end
qzl.unregister_mouseevent = qzl.unregister_mouseclick

local keyFunctions = {}

local function keyText(key)
	local ok, text = pcall(char, key)
	if ok then
		return text
	end
	return ""
end

function qzl.register_keypress(f)
	checkFunction(f, "register_keypress")
	if keyFunctions[f] then
		return
	end
	local function press(key, scan, isRepeat, shift)
		if isRepeat then
			return
		end
		local modifiers = events.getmodifiers()
		local text = keyText(key)
		if text ~= "" and shift then
			text = shiftTable[text] or upper(text)
		end
		key = keyTable[scan] or key
		return f(text, key, modifiers, 1)
	end
	local function release(key, scan)
		local modifiers = events.getmodifiers()
		local text = keyText(key)
		key = keyTable[scan] or key
		return f(text, key, modifiers, 2)
	end
	registerAll(keyFunctions, f, { { events.keypress, press }, { events.keyrelease, release } })
end
qzl.register_keyevent = qzl.register_keypress

function qzl.unregister_keypress(f)
	unregisterAll(keyFunctions, f)
end
qzl.unregister_keyevent = qzl.unregister_keypress
)lua";
