// LuaScriptInterface: the game screen's one Lua state (LuaJIT with its JIT engine off, so that the watchdog's
// count hook runs in every piece of script), its start-up, console lines, events and the watchdog.
#pragma once

#include "graphics/Renderer.h"
#include "scripting/CommandInterface.h"
#include "scripting/LuaComponent.h"
#include "scripting/LuaRegistryRef.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

class LuaScriptInterface : public CommandInterface, public ElementGraphicsHook
{
public:
	// Memory that scripts may hold; beyond it allocations fail with "not enough memory".
	static constexpr size_t MEMORY_LIMIT = size_t(1) << 30;
	// Calls from the program into Lua, and coroutine resumes, nest no deeper than this.
	static constexpr int MAX_NESTING = 200;
	// Milliseconds a script may run since the last frame tick before the user is asked to stop it.
	static constexpr uint32_t WATCHDOG_BUDGET = 3000;

	LuaScriptInterface(GameController *controller, GameModel *model);
	~LuaScriptInterface() override;

	void FrameTick() override;
	bool HandleEvent(int eventType, Event &event) override;
	int Command(String command) override;
	String FormatCommand(String command) override;

	// Runs "autorun.lua" of the working directory, if there is one.
	static void LoadAutorun();
	// The interface built last; null when none lives.
	static LuaScriptInterface *Current();

	lua_State *State() const
	{
		return L;
	}
	GameModel *GetModel() const
	{
		return model;
	}
	GameController *GetController() const
	{
		return controller;
	}
	// Runs body(L) in one protected call, nested at most MAX_NESTING deep; the status of the call, the error
	// text in error when it failed.
	template<class Body>
	int RunProtected(Body &&body, String &error)
	{
		using BodyType = std::remove_reference_t<Body>;
		ProtectedBody entry{ [](lua_State *L, void *data) { (*static_cast<BodyType *>(data))(L); },
			const_cast<void *>(static_cast<const void *>(&body)) };
		return RunProtectedCall(entry, error);
	}
	// Calls the held function with the integer arguments in one protected call, nested at most MAX_NESTING deep,
	// leaving resultCount results on the stack after success; the status, the error text in error on failure.
	// Only the function and the numbers are pushed before the call, which cannot fail: the particle loop's
	// callbacks then cost one call into Lua each.
	int CallElementFunction(const LuaRegistryRef &function, std::initializer_list<int> arguments, int resultCount,
		String &error);
	// lua_pcall for a script the program starts; a watchdog stop ends with the call that it stopped.
	int CallScript(int argumentCount, int resultCount);
	// Whether the user stopped the script of the last RunProtected or CallScript through the watchdog.
	bool CallStopped() const
	{
		return callStopped;
	}
	// Text that a script prints: part of the console line's result while one runs, else a log line.
	void Print(const String &text);
	// Sets the watchdog's clock to now.
	static void ResetWatchdog();

	// The game screen's window, which scripts place components on; null without one.
	ui::Window *GetView() const
	{
		return view;
	}
	// The components placed on the game screen, kept alive while they are there.
	GrabbedComponents &GetGrabbedComponents()
	{
		return grabbedComponents;
	}

	// Element callbacks written in Lua, one list entry per element number, each holding a function or nothing.
	struct ElementFunctions
	{
		std::vector<LuaRegistryRef> update, graphics, create, createAllowed, changeType, ctypeDraw;
	};
	ElementFunctions &GetElementFunctions()
	{
		return elementFunctions;
	}
	// The script update function of the element (its list entry set) as the particle loop calls it.
	int LuaElementUpdate(int i, int x, int y, int surroundSpace, int nt, int type);
	bool IsSet(int element) const override;
	int LuaElementGraphics(Renderer *renderer, Particle *particle, int nx, int ny, int &pixelMode, int &cola,
		int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb, int index) override;
	// Forgets the element's script graphics function and asks the renderer to ask again.
	void ClearGraphicsCache(int element);

	static void ScriptWatchdogHook(lua_State *L, lua_Debug *debug);
	static int LuaPanicHandler(lua_State *L);

private:
	struct Allocator
	{
		size_t used = 0;
	};
	static void *Allocate(void *userData, void *block, size_t oldSize, size_t newSize);

	// Runs one step of building the state; a failure ends the construction.
	void SetUp(const char *what, void (*body)(lua_State *L));
	static void OpenLibraries(lua_State *L);
	static void OpenSockets(lua_State *L);
	static void RegisterMainTable(lua_State *L);
	void FillElementFunctions();
	void ReleaseElementFunctions();
	// What the protected entry function runs: run(L, data).
	struct ProtectedBody
	{
		void (*run)(lua_State *L, void *data);
		void *data;
	};
	int RunProtectedCall(ProtectedBody &body, String &error);
	static int RunProtectedBody(lua_State *L);
	static int StoreProtectedEntry(lua_State *L);
	bool Dispatch(const char *listKey, const Event &event);

	bool currentCommand = false;
	std::unique_ptr<CommandInterface> legacy;
	Allocator allocator;
	lua_State *L = nullptr;
	// Lines of a Lua statement being continued, joined by line feeds.
	String pendingCommand;
	// Program calls into Lua and coroutine resumes in progress, counted together against MAX_NESTING.
	int nesting = 0;
	// Program calls into Lua alone: resumes run inside the call that started their script.
	int programCallDepth = 0;
	// The programCallDepth of the call whose script the user stopped; 0 while none is stopping.
	int stoppedAt = 0;
	bool callStopped = false;
	// Registry reference of RunProtectedBody's function, made once: a call into Lua then allocates nothing, which
	// matters for callbacks that run for every particle, as allocations alone would never wake the collector.
	int protectedEntry = -1;
	ElementFunctions elementFunctions;
	ui::Window *view = nullptr;
	GrabbedComponents grabbedComponents;
	// Ends a stop that belongs to the call at the current programCallDepth; true when there was one.
	bool TakeStop();
	friend int ResumeWithLimit(lua_State *L);
};
