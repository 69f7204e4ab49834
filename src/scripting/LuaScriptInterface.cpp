/*
 * Builds the Lua state and carries control between the program and scripts. Program calls enter
 * Lua through a protected call that counts nesting and depth; inside it, CallScript runs a script
 * so that its failure can be handled while the outer call goes on. Events, console lines and the
 * autorun file all take this path. A count hook measures the time since the last tick and can mark
 * the current depth as stopped, which the call at that depth clears when it ends. Set-up order
 * matters: the libraries come first, and the hook is installed after the tables are built.
 */
#include "scripting/LuaScriptInterface.h"

#include "client/Client.h"
#include "common/Platform.h"
#include "gui/dialogs/ConfirmPrompt.h"
#include "gui/game/GameController.h"
#include "gui/game/GameModel.h"
#include "gui/game/GameView.h"
#include "gui/toolkit/Engine.h"
#include "scripting/Event.h"
#include "scripting/LuaElementCallbacks.h"
#include "scripting/LuaElements.h"
#include "scripting/LuaEventCompatibility.h"
#include "scripting/LuaEvents.h"
#include "scripting/LuaFileSystem.h"
#include "scripting/LuaGraphics.h"
#include "scripting/LuaHTTP.h"
#include "scripting/LuaHighlight.h"
#include "scripting/LuaInterface.h"
#include "scripting/LuaLegacy.h"
#include "scripting/LuaLegacyProxies.h"
#include "scripting/LuaMainTableProperties.h"
#include "scripting/LuaNative.h"
#include "scripting/LuaPlatform.h"
#include "scripting/LuaRenderer.h"
#include "scripting/LuaSimulation.h"
#include "scripting/LuaSocketModule.h"
#include "scripting/LuaValueText.h"
#include "scripting/QZLScriptInterface.h"
#include "simulation/Simulation.h"

#include <lua.hpp>

#include <cstdlib>
#include <stdexcept>
#include <string>

extern "C" int luaopen_socket_core(lua_State *L);

namespace
{
LuaScriptInterface *currentInterface = nullptr;

const char STOPPED_MESSAGE[] = "Error: Script not responding";

// Without a position: the message is the same wherever the script was stopped, so callers can recognise it.
void RaiseStopped(lua_State *L)
{
	lua_pushstring(L, STOPPED_MESSAGE);
	lua_error(L);
}

// Replaces jit.on, so a script that calls it gets no error and the JIT engine stays off.
int IgnoreJitSwitch(lua_State *)
{
	return 0;
}

int LogFunction(lua_State *L)
{
	int count = lua_gettop(L);
	ByteString text;
	for (int index = 1; index <= count; ++index)
	{
		if (index > 1)
		{
			text += ", ";
		}
		text += LuaValueText(L, index);
	}
	return LuaNativeCall(L, [&text] {
		LuaScriptInterface::Current()->Print(text.DecodeUtf8(true));
		return 0;
	});
}

// Each resume runs in a protected call of its own so that the count of nested resumes always comes back down.
int ResumeWithLimitTrampoline(lua_State *L);

// Upvalues: the limited resume, then the coroutine. Like the library's own wrap, a text error gains the caller's
// position.
int WrappedCoroutine(lua_State *L)
{
	// The two inserts put the limited resume and the coroutine below the caller's arguments, which
	// turns wrapped(a, b) into resume(coroutine, a, b).
	lua_pushvalue(L, lua_upvalueindex(2));
	lua_insert(L, 1);
	lua_pushvalue(L, lua_upvalueindex(1));
	lua_insert(L, 1);
	lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
	if (lua_toboolean(L, 1))
	{
		// Index 1 holds resume's true; returning one value fewer than the stack holds leaves it
		// out.
		return lua_gettop(L) - 1;
	}
	lua_settop(L, 2);
	// lua_isstring also accepts numbers, so a numeric error gains the position too. Tables and
	// other values are raised unchanged.
	if (lua_isstring(L, 2))
	{
		luaL_where(L, 1);
		lua_insert(L, 2);
		lua_concat(L, 2);
	}
	return lua_error(L);
}

int WrapWithLimit(lua_State *L)
{
	luaL_checktype(L, 1, LUA_TFUNCTION);
	lua_State *thread = lua_newthread(L);
	lua_pushvalue(L, 1);
	// The function moves to the new thread's own stack, where the first resume finds it as the
	// body to start.
	lua_xmove(L, thread, 1);
	lua_getglobal(L, "coroutine");
	lua_getfield(L, -1, "resume");
	lua_remove(L, -2);
	// Swaps the two values on top so that resume becomes upvalue 1 and the thread upvalue 2, the
	// order WrappedCoroutine reads.
	lua_insert(L, -2);
	lua_pushcclosure(L, WrappedCoroutine, 2);
	return 1;
}
}

int ResumeWithLimit(lua_State *L)
{
	LuaScriptInterface *interface = LuaScriptInterface::Current();
	// Tested before the count is raised, so this early error leaves nothing to undo.
	if (interface->nesting >= LuaScriptInterface::MAX_NESTING)
	{
		return luaL_error(L, "too many nested coroutine resumes");
	}
	lua_pushvalue(L, lua_upvalueindex(1));
	lua_insert(L, 1);
	++interface->nesting;
	int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
	--interface->nesting;
	// An error inside the coroutine comes back as false and a message with status 0. A non-zero
	// status means that resume itself raised, for example for an argument that is not a coroutine,
	// and the error is passed on.
	if (status != 0)
	{
		return lua_error(L);
	}
	return lua_gettop(L);
}

namespace
{
int ResumeWithLimitTrampoline(lua_State *L)
{
	return ResumeWithLimit(L);
}
}

LuaScriptInterface::LuaScriptInterface(GameController *controller, GameModel *model)
	: CommandInterface(controller, model), legacy(std::make_unique<QZLScriptInterface>(controller, model))
{
	// Set before the tables are built because their registration already goes through Current():
	// the simulation table reads the tool count that way.
	currentInterface = this;
	L = lua_newstate(Allocate, &allocator);
	if (!L)
	{
		throw std::runtime_error("Could not create the Lua state");
	}
	lua_atpanic(L, LuaPanicHandler);
	// RunProtected needs the stored entry function, so the step that creates it has to use
	// lua_cpcall, which also catches a memory error here.
	if (lua_cpcall(L, StoreProtectedEntry, &protectedEntry) != 0)
	{
		lua_close(L);
		throw std::runtime_error("Could not create the Lua state");
	}
	SetUp("the Lua libraries", OpenLibraries);
	// Compiled traces run no count hook: without the JIT engine the watchdog reaches every loop. Opening the
	// "jit" library switches the engine on, so this comes after it.
	luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
	SetUp("LuaSocket", OpenSockets);
	lua_pushlightuserdata(L, this);
	lua_setfield(L, LUA_REGISTRYINDEX, "Luacon_ci");
	SetUp("the simulation table", RegisterSimulationTable);
	SetUp("the interface table", RegisterInterfaceTable);
	view = controller->GetView();
	SetUp("the renderer table", RegisterRendererTable);
	SetUp("the elements table", RegisterElementsTable);
	SetUp("the graphics table", RegisterGraphicsTable);
	SetUp("the file system table", RegisterFileSystemTable);
	SetUp("the platform table", RegisterPlatformTable);
	SetUp("the event table", RegisterEventTable);
	SetUp("the http table", RegisterHttpTable);
	currentCommand = false;
	pendingCommand.clear();
	SetUp("the main table", RegisterMainTable);
	// From here on the hook runs after each 200 virtual machine instructions, so the set-up steps
	// above are not under the watchdog.
	lua_sethook(L, ScriptWatchdogHook, LUA_MASKCOUNT, 200);
	FillElementFunctions();
	SetUp("the main table's properties", RegisterMainTableProperties);
	ResetWatchdog();
	RunEventCompatibilityScript(*this);
}

LuaScriptInterface::~LuaScriptInterface()
{
	ReleaseAllComponents(grabbedComponents, view);
	// Must leave no element reference set: the lists are destroyed after this body, and a
	// LuaRegistryRef that still held a slot would then call luaL_unref on a closed state.
	ReleaseElementFunctions();
	lua_close(L);
	LuaDeferredDeletion::DeleteAll();
	// A newer interface may have taken the pointer over already; its entry must survive the end of
	// this one.
	if (currentInterface == this)
	{
		currentInterface = nullptr;
	}
}

LuaScriptInterface *LuaScriptInterface::Current()
{
	return currentInterface;
}

// The allocation function Lua calls for creating, resizing and freeing blocks. It keeps the
// running total in the allocator, and a null result makes Lua raise its memory error.
void *LuaScriptInterface::Allocate(void *userData, void *block, size_t oldSize, size_t newSize)
{
	auto &allocator = *static_cast<Allocator *>(userData);
	size_t held = block ? oldSize : 0;
	if (newSize == 0)
	{
		std::free(block);
		allocator.used -= held;
		return nullptr;
	}
	// Tests growth alone, so shrinking passes at the limit. The total does not exceed
	// MEMORY_LIMIT, so the subtraction cannot wrap. With 824 bytes left, growing a block from 100
	// to 900 passes (800 more) and to 1000 fails (900 more).
	if (newSize > held && newSize - held > MEMORY_LIMIT - allocator.used)
	{
		return nullptr;
	}
	void *moved = std::realloc(block, newSize);
	if (!moved)
	{
		// A failed realloc leaves the old block valid, so the total stays as it was.
		return nullptr;
	}
	allocator.used = allocator.used - held + newSize;
	return moved;
}

// Turns a Lua error into a C++ exception that names the failed step, as in "Could not set up
// LuaSocket: ...".
void LuaScriptInterface::SetUp(const char *what, void (*body)(lua_State *L))
{
	String error;
	if (RunProtected(body, error) != 0)
	{
		throw std::runtime_error("Could not set up " + std::string(what) + ": " + error.EncodeUtf8());
	}
}

void LuaScriptInterface::OpenLibraries(lua_State *L)
{
			luaL_openlibs(L);
			lua_getglobal(L, "jit");
			lua_pushcfunction(L, IgnoreJitSwitch);
			lua_setfield(L, -2, "on");
			lua_pop(L, 1);
			lua_getglobal(L, "coroutine");
			lua_getfield(L, -1, "resume");
			// The library's own resume becomes the closure's upvalue, which ResumeWithLimit calls
			// once it has checked the nesting.
			lua_pushcclosure(L, ResumeWithLimitTrampoline, 1);
			lua_setfield(L, -2, "resume");
			lua_pushcfunction(L, WrapWithLimit);
			lua_setfield(L, -2, "wrap");
			lua_pop(L, 1);
}

void LuaScriptInterface::OpenSockets(lua_State *L)
{
			lua_getglobal(L, "package");
			lua_getfield(L, -1, "loaded");
			lua_pushcfunction(L, luaopen_socket_core);
			lua_call(L, 0, 1);
			// Entered in package.loaded before the Lua part of the module runs, so that a require
			// of "socket.core" there finds it.
			lua_setfield(L, -2, "socket.core");
			if (luaL_loadbuffer(L, LUA_SOCKET_MODULE, sizeof(LUA_SOCKET_MODULE) - 1, "@builtin socket.lua") != 0)
			{
				lua_error(L);
			}
			lua_call(L, 0, 1);
			// Copied because both setters pop a value: package.loaded.socket and the global then
			// hold the same table.
			lua_pushvalue(L, -1);
			lua_setfield(L, -3, "socket");
			lua_setglobal(L, "socket");
			lua_pop(L, 2);
}

void LuaScriptInterface::RegisterMainTable(lua_State *L)
{
			lua_newtable(L);
			lua_pushcfunction(L, LogFunction);
			lua_pushvalue(L, -1);
			lua_setglobal(L, "print");
			lua_setfield(L, -2, "log");
			lua_newtable(L);
			for (auto [name, value] : { std::pair { "major", 95 }, { "minor", 0 }, { "build", 345 },
					 { "snapshot", 9 }, { "modid", 3 } })
			{
				lua_pushinteger(L, value);
				lua_setfield(L, -2, name);
			}
			lua_setfield(L, -2, "version");
			// These calls expect the main table on top of the stack and must leave it there for
			// the lua_setglobal that ends the function.
			RegisterLegacyFunctions(L);
			RegisterLegacyProxies(L);
			RegisterElementFunctions(L);
			lua_setglobal(L, "qzl");
}

int LuaScriptInterface::RunProtectedBody(lua_State *L)
{
	auto *body = static_cast<ProtectedBody *>(lua_touserdata(L, 1));
	// Drops the argument so that the body starts on an empty stack and may count its own values
	// from index 1.
	lua_pop(L, 1);
	body->run(L, body->data);
	return 0;
}

int LuaScriptInterface::StoreProtectedEntry(lua_State *L)
{
	auto *reference = static_cast<int *>(lua_touserdata(L, 1));
	lua_pushcfunction(L, RunProtectedBody);
	*reference = luaL_ref(L, LUA_REGISTRYINDEX);
	return 0;
}

int LuaScriptInterface::RunProtectedCall(ProtectedBody &body, String &error)
{
	if (nesting >= MAX_NESTING)
	{
		error = "too many nested script calls";
		return LUA_ERRRUN;
	}
	++nesting;
	++programCallDepth;
	lua_rawgeti(L, LUA_REGISTRYINDEX, protectedEntry);
	lua_pushlightuserdata(L, &body);
	int status = lua_pcall(L, 1, 0, 0);
	if (status != 0)
	{
		error = LuaGetError(L);
		lua_pop(L, 1);
	}
	// Taken before the depth goes down, since TakeStop compares the stop with the depth of this
	// very call.
	callStopped = TakeStop();
	--programCallDepth;
	--nesting;
	return status;
}

int LuaScriptInterface::CallElementFunction(const LuaRegistryRef &function, std::initializer_list<int> arguments,
	int resultCount, String &error)
{
	if (nesting >= MAX_NESTING)
	{
		error = "too many nested script calls";
		return LUA_ERRRUN;
	}
	++nesting;
	++programCallDepth;
	// Pushes the function and plain integers, then calls it directly instead of going through
	// RunProtectedBody. On failure nothing stays on the stack; on success the caller must pop the
	// results.
	lua_rawgeti(L, LUA_REGISTRYINDEX, function.Get());
	for (int argument : arguments)
	{
		lua_pushinteger(L, argument);
	}
	int status = lua_pcall(L, int(arguments.size()), resultCount, 0);
	if (status != 0)
	{
		error = LuaGetError(L);
		lua_pop(L, 1);
	}
	callStopped = TakeStop();
	--programCallDepth;
	--nesting;
	return status;
}

// Meant for use inside a RunProtected body: it does not raise the depth, so a stop of this script
// ends here and the body can carry on. On failure the error value stays on the stack for the
// caller.
int LuaScriptInterface::CallScript(int argumentCount, int resultCount)
{
	int status = lua_pcall(L, argumentCount, resultCount, 0);
	callStopped = TakeStop();
	return status;
}

// If a script at depth 1 leads to a program call at depth 2 and the user stops that one, stoppedAt
// is 2: the call at depth 2 takes the stop, and the script at depth 1 runs on.
bool LuaScriptInterface::TakeStop()
{
	if (!stoppedAt || stoppedAt != programCallDepth)
	{
		return false;
	}
	stoppedAt = 0;
	return true;
}

void LuaScriptInterface::Print(const String &text)
{
	if (!currentCommand)
	{
		Log(Output, text);
		return;
	}
	// While a console line runs, lastError serves as its result text, so several prints are joined
	// as "a; b".
	if (!lastError.empty())
	{
		lastError += String("; ");
	}
	lastError += text;
}

void LuaScriptInterface::ResetWatchdog()
{
	ui::Engine::Instance().lastTickTime = int32_t(Platform::MonotonicMilliseconds());
}

void LuaScriptInterface::ScriptWatchdogHook(lua_State *L, lua_Debug *debug)
{
	if (debug->event != LUA_HOOKCOUNT)
	{
		return;
	}
	LuaScriptInterface *interface = currentInterface;
	// Raised again at each count until the stopped call ends; a script that catches the error with
	// pcall would otherwise keep running.
	if (interface->stoppedAt)
	{
		RaiseStopped(L);
		return;
	}
	// The engine stores the same clock after every frame's tick.
	uint32_t elapsed = Platform::MonotonicMilliseconds() - uint32_t(ui::Engine::Instance().lastTickTime);
	// The unsigned difference stays right when the millisecond clock wraps: from 4294967000 to
	// 1000 it gives 1296.
	if (elapsed <= WATCHDOG_BUDGET)
	{
		return;
	}
	bool stop = false;
	std::string failure;
	try
	{
		stop = ConfirmPrompt::Blocking(String("Script not responding"),
			String("The Lua script may have stopped responding. There might be an infinite loop. "
				   "Press \"Stop\" to stop it"),
			String("Stop"));
	}
	catch (const std::exception &exception)
	{
		failure = exception.what();
	}
	// Raised after the catch block has ended, because lua_error does not return and would abandon
	// the exception being handled.
	if (!failure.empty())
	{
		luaL_error(L, "%s", failure.c_str());
		return;
	}
	if (!stop)
	{
		// Declining gives the script another full budget before the question comes back.
		ResetWatchdog();
		return;
	}
	interface->stoppedAt = interface->programCallDepth;
	RaiseStopped(L);
}

int LuaScriptInterface::LuaPanicHandler(lua_State *L)
{
	// Throws instead of returning, since Lua ends the process when a panic function returns.
	throw std::runtime_error("Unprotected lua panic: " + LuaValueText(L, -1));
}

void LuaScriptInterface::LoadAutorun()
{
	LuaScriptInterface *interface = currentInterface;
	if (!interface || !Client::PathExists("autorun.lua"))
	{
		return;
	}
	ResetWatchdog();
	String error;
	int status = interface->RunProtected(
		[interface](lua_State *L) {
			if (luaL_loadfile(L, "autorun.lua") != 0)
			{
				lua_error(L);
			}
			if (interface->CallScript(0, 0) != 0)
			{
				// Loading and running fail alike: the message left on the stack is raised again
				// and reaches the log through the outer call.
				lua_error(L);
			}
		},
		error);
	if (status != 0)
	{
		interface->Log(Error, error);
		return;
	}
	interface->Log(Note, String("Loaded autorun.lua"));
}

void LuaScriptInterface::FrameTick()
{
	LuaDeferredDeletion::DeleteFinished();
	String error;
	RunProtected(
		[this](lua_State *L) {
			lua_getglobal(L, "simulation");
			// Scripts may have replaced the global, so the count is stored just when it is still a
			// table. This comes before the tick event so that handlers see the new value.
			if (lua_istable(L, -1))
			{
				lua_pushinteger(L, model->GetSimulation()->particleCount);
				lua_setfield(L, -2, "NUM_PARTS");
			}
			lua_pop(L, 1);
		},
		error);
	TickEvent event;
	HandleEvent(int(EventType::tick), event);
}

bool LuaScriptInterface::HandleEvent(int eventType, Event &event)
{
	std::string key = "qzlevents-" + std::to_string(eventType);
	return Dispatch(key.c_str(), event);
}

// Calls the handlers in list order until one returns false, which becomes the result. Errors are
// gathered during the protected call and logged after it, and a failing handler does not keep
// later ones from running.
bool LuaScriptInterface::Dispatch(const char *listKey, const Event &event)
{
	ResetWatchdog();
	bool result = true;
	std::vector<String> errors;
	String error;
	int status = RunProtected(
		[this, listKey, &event, &result, &errors](lua_State *L) {
			PushEventList(L, listKey);
			int list = lua_gettop(L);
			// The length is read again on each turn because a handler may add or remove entries.
			for (int i = 1; result && i <= int(lua_objlen(L, list));)
			{
				lua_rawgeti(L, list, i);
				int argumentCount = event.PushToStack(L);
				if (CallScript(argumentCount, 1) != 0)
				{
					String text = LuaGetError(L);
					lua_pop(L, 1);
					if (callStopped)
					{
						// A stopped handler is taken off the list, and i stays put since the next
						// handler moves into its place. The clock restarts so that the others get
						// a full budget.
						ResetWatchdog();
						RemoveEventListEntry(L, list, i);
					}
					else
					{
						++i;
					}
					errors.push_back(text);
					continue;
				}
				// Just an explicit false counts; nil or no result lets the event pass.
				if (lua_isboolean(L, -1) && !lua_toboolean(L, -1))
				{
					result = false;
				}
				lua_pop(L, 1);
				++i;
			}
		},
		error);
	if (status != 0)
	{
		errors.push_back(error);
	}
	for (const String &text : errors)
	{
		Log(Error, text);
	}
	return result;
}

int LuaScriptInterface::Command(String command)
{
	if (!command.empty() && command[0] == '!')
	{
		lastError.clear();
		int result = legacy->Command(command.substr(1));
		lastError = legacy->GetLastError();
		return result;
	}
	lastError.clear();
	currentCommand = true;
	if (!pendingCommand.empty())
	{
		pendingCommand += '\n';
	}
	// Lines kept from an unfinished statement come first, so the whole text is compiled again with
	// the new line at its end.
	pendingCommand += command;
	ResetWatchdog();
	int result = -1;
	String error;
	int status = RunProtected(
		[this, &result](lua_State *L) {
			int base = lua_gettop(L);
			ByteString source = pendingCommand.EncodeUtf8();
			// Tried as an expression first so that "1 + 1" shows 2. "x = 5" does not compile after
			// "return" and is then loaded as a statement.
			ByteString expression = "return " + source;
			if (luaL_loadbuffer(L, expression.data(), expression.size(), "@console") != 0)
			{
				lua_pop(L, 1);
				if (luaL_loadbuffer(L, source.data(), source.size(), "@console") != 0)
				{
					ByteString message = LuaValueText(L, -1);
					lua_pop(L, 1);
					// The compiler ran out of text, as after "for i = 1, 3 do". The text is kept
					// and "..." asks for the rest; other syntax errors discard it.
					if (message.find("near '<eof>'") != ByteString::npos)
					{
						lastError = String("...");
					}
					else
					{
						lastError = message.DecodeUtf8(true);
						pendingCommand.clear();
					}
					result = -1;
					return;
				}
			}
			// Cleared before the run, so a statement that fails at run time is not joined to the
			// next line.
			pendingCommand.clear();
			result = CallScript(0, LUA_MULTRET);
			if (result != 0)
			{
				lastError = LuaGetError(L);
				lua_settop(L, base);
				return;
			}
			String joined;
			for (int index = base + 1; index <= lua_gettop(L); ++index)
			{
				if (!joined.empty())
				{
					joined += String(", ");
				}
				joined += LuaValueText(L, index).DecodeUtf8(true);
			}
			lua_settop(L, base);
			// Without results the printed text stands alone. A function that prints a and returns
			// 5 gives "a; 5".
			if (joined.empty())
			{
				return;
			}
			if (!lastError.empty())
			{
				lastError += String("; ");
			}
			lastError += joined;
		},
		error);
	// Reached when the body itself fails, for example at the nesting limit, rather than the
	// console script, whose errors are handled above.
	if (status != 0)
	{
		lastError = error;
		result = status;
	}
	currentCommand = false;
	return result;
}

String LuaScriptInterface::FormatCommand(String command)
{
	if (!command.empty() && command[0] == '!')
	{
		return String("!") + legacy->FormatCommand(command.substr(1));
	}
	return LuaHighlight(command);
}
