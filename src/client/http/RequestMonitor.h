// http::RequestMonitor: the base through which a widget or window holds one pending request of kind R, polls
// it once per tick and receives its result in OnResponse, without ever blocking.
#pragma once

#include <cassert>
#include <utility>

namespace http
{
template<class R>
class RequestMonitor
{
public:
	// What the request kind's Finish gives: an image, a record or a verdict.
	using Result = decltype(std::declval<R &>().Finish());

	RequestMonitor() = default;
	RequestMonitor(const RequestMonitor &) = delete;
	RequestMonitor &operator=(const RequestMonitor &) = delete;

	// A pending request is given up; the request manager deletes it and no handler runs.
	virtual ~RequestMonitor()
	{
		if (request)
		{
			request->Cancel();
		}
	}

	// Registers a new request made from the arguments; it runs once RequestStart starts it.
	template<class... Arguments>
	void RequestSetup(Arguments &&...arguments)
	{
		assert(!request);
		request = new R(std::forward<Arguments>(arguments)...);
	}

	void RequestStart()
	{
		assert(request);
		request->Start();
	}

	// Once per tick. The handler runs while the finished request is still pending, so it must not set up a
	// new one on this monitor before a later tick.
	void RequestPoll()
	{
		if (!request || !request->CheckDone())
		{
			return;
		}
		Result result = request->Finish();
		// Finish handed the request to the manager: it is forgotten even when the handler throws.
		struct Forget
		{
			R *&request;
			~Forget()
			{
				request = nullptr;
			}
		} forget{ request };
		OnResponse(std::move(result));
	}

	virtual void OnResponse(Result result) = 0;

protected:
	// Null when none is pending.
	R *request = nullptr;
};
}
