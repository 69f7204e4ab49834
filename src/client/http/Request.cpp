// http::Request: configuring a transfer, handing it to the request manager, and collecting or abandoning it.
#include "client/http/Request.h"

#include "client/ClientSettings.h"
#include "client/http/RequestManager.h"
#include "client/http/StatusText.h"

namespace http
{
namespace
{
constexpr long maximumRedirects = 10;
// A transfer that moves less than this many bytes a second for the whole stall time-out is given up.
constexpr long stallSpeed = 1;
}

Request::Request(ByteString uri) : uri(std::move(uri))
{
	// When the manager refuses the request, it is born finished: done keeps Start from running it
	// and Finish from waiting, and managed = false makes Finish or Cancel delete the object
	// themselves.
	RequestManager &manager = RequestManager::Ref();
	if (manager.IsAccepting())
	{
		transfer = curl_easy_init();
	}
	if (!manager.AddRequest(this))
	{
		status = StatusNetworkNotAvailable;
		done = true;
		managed = false;
	}
}

Request::~Request()
{
	// The easy handle goes first because it still refers to the form and the header list.
	if (transfer)
	{
		curl_easy_cleanup(transfer);
	}
	if (form)
	{
		curl_mime_free(form);
	}
	if (headerLines)
	{
		curl_slist_free_all(headerLines);
	}
}

// A line break inside a part would start a header line of its own: such a line is left out whole.
void Request::AddHeader(ByteString name, ByteString value)
{
	ByteString line = name + ": " + value;
	// The explicit length 3 keeps the zero byte in the searched set; the literal alone would end
	// before it. A zero byte would also cut the line short at c_str().
	if (line.find_first_of(ByteString("\r\n\0", 3)) != ByteString::npos)
	{
		return;
	}
	// On failure curl returns null and leaves the old list intact, so the earlier headers are kept
	// and only this one is missing.
	if (curl_slist *appended = curl_slist_append(headerLines, line.c_str()))
	{
		headerLines = appended;
	}
}

// A key may carry a file name after its first colon: "data:a.bin" becomes the part "data" with the
// file name "a.bin". A key without a colon is the part name as a whole.
void Request::AddPostData(const std::map<ByteString, ByteString> &data)
{
	// Set before the early return, so that an empty map still turns the request into a POST, with
	// an empty body.
	postRequested = true;
	if (data.empty() || !transfer)
	{
		return;
	}
	if (!form)
	{
		form = curl_mime_init(transfer);
	}
	for (const auto &[key, value] : data)
	{
		curl_mimepart *part = curl_mime_addpart(form);
		// The length is passed along, so a value may contain zero bytes; curl copies it, and the
		// map need not outlive the call.
		curl_mime_data(part, value.data(), value.size());
		size_t colon = key.find(':');
		curl_mime_name(part, key.substr(0, colon).c_str());
		if (colon != ByteString::npos)
		{
			curl_mime_filename(part, key.substr(colon + 1).c_str());
		}
	}
}

void Request::SetSessionHeaders(ByteString userId, ByteString sessionId)
{
	if (userId.empty())
	{
		return;
	}
	if (sessionId.empty())
	{
		AddHeader("X-Auth-User", userId);
		return;
	}
	AddHeader("X-Auth-User-Id", userId);
	AddHeader("X-Auth-Session-Key", sessionId);
}

// HTTPS is the only protocol, for the request and for every redirect, and the peer's certificate and name are
// always verified.
void Request::SetTransferOptions()
{
	ClientSettings settings = ClientSettings::Current();
	RequestManager::TransferIdentity identity = RequestManager::Ref().GetTransferIdentity();
	replyLimit = settings.replyLimit;
	if (form)
	{
		curl_easy_setopt(transfer, CURLOPT_MIMEPOST, form);
	}
	else if (postRequested)
	{
		curl_easy_setopt(transfer, CURLOPT_POST, 1L);
		// Without a body set here curl would call its read function for one. It keeps only the
		// pointer, which is fine for a literal.
		curl_easy_setopt(transfer, CURLOPT_POSTFIELDS, "");
	}
	else
	{
		curl_easy_setopt(transfer, CURLOPT_HTTPGET, 1L);
	}
	curl_easy_setopt(transfer, CURLOPT_FOLLOWLOCATION, followRedirects ? 1L : 0L);
	curl_easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, "https");
	curl_easy_setopt(transfer, CURLOPT_REDIR_PROTOCOLS_STR, "https");
	// This sets the lowest accepted version, so TLS 1.3 remains possible.
	curl_easy_setopt(transfer, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
	curl_easy_setopt(transfer, CURLOPT_SSL_VERIFYPEER, 1L);
	curl_easy_setopt(transfer, CURLOPT_SSL_VERIFYHOST, 2L);
	if (!settings.certificateAuthorityFile.empty())
	{
		curl_easy_setopt(transfer, CURLOPT_CAINFO, settings.certificateAuthorityFile.c_str());
	}
	curl_easy_setopt(transfer, CURLOPT_MAXREDIRS, maximumRedirects);
	curl_easy_setopt(transfer, CURLOPT_ERRORBUFFER, errorText);
	errorText[0] = 0;
	curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
	curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_LIMIT, stallSpeed);
	// Curl counts this limit in seconds, unlike the connect limit above, which is in milliseconds.
	curl_easy_setopt(transfer, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stallTimeout.count()));
	// Takes effect when the size is announced in advance; WriteData holds the same limit against
	// the bytes that really arrive.
	curl_easy_setopt(transfer, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.replyLimit));
	curl_easy_setopt(transfer, CURLOPT_HTTPHEADER, headerLines);
	curl_easy_setopt(transfer, CURLOPT_URL, uri.c_str());
	if (!identity.proxy.empty())
	{
		curl_easy_setopt(transfer, CURLOPT_PROXY, identity.proxy.c_str());
	}
	curl_easy_setopt(transfer, CURLOPT_PRIVATE, this);
	curl_easy_setopt(transfer, CURLOPT_USERAGENT, identity.userAgent.c_str());
	// Keeps curl from using signals for time-outs, which do not mix with threads.
	curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
	curl_easy_setopt(transfer, CURLOPT_WRITEDATA, this);
	curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, WriteData);
}

// Headers, post data and the redirect choice must be set before this call, which copies them into
// the transfer. A second call, or one on a finished request, does nothing.
void Request::Start()
{
	{
		std::lock_guard lock(stateMutex);
		if (started || done)
		{
			return;
		}
	}
	if (transfer)
	{
		SetTransferOptions();
	}
	{
		std::lock_guard lock(stateMutex);
		// Set before the hand-over, so that a Finish that follows knows it has to wait for done.
		started = true;
	}
	RequestManager::Ref().StartRequest(this);
}

ByteString Request::Finish(int *statusOut)
{
	ByteString body;
	bool ownedHere;
	{
		std::unique_lock lock(stateMutex);
		// A cancelled request yields an empty body and leaves *statusOut untouched.
		if (cancelled)
		{
			return ByteString();
		}
		// A request that was never started is not waited for, since nothing would set done.
		if (started || done)
		{
			doneSignal.wait(lock, [this] { return done; });
		}
		started = false;
		cancelled = true;
		if (statusOut)
		{
			*statusOut = status;
		}
		// The body moves into a local because the object may be gone before the return.
		body = std::move(replyBody);
		ownedHere = !managed;
	}
	// Decided under the lock but acted on after it: the mutex is a member, so deleting the object
	// inside the block would destroy a locked mutex.
	if (ownedHere)
	{
		delete this;
	}
	else
	{
		RequestManager::Ref().RemoveRequest(this);
	}
	return body;
}

void Request::FollowNoRedirects()
{
	followRedirects = false;
}

// Ends the owner's use of the request without waiting for the transfer; the pointer must not be
// used afterwards.
void Request::Cancel()
{
	bool ownedHere;
	{
		std::lock_guard lock(stateMutex);
		cancelled = true;
		ownedHere = !managed;
	}
	if (ownedHere)
	{
		delete this;
	}
	else
	{
		RequestManager::Ref().RemoveRequest(this);
	}
}

void Request::CheckProgress(int *total, int *received)
{
	std::lock_guard lock(stateMutex);
	if (total)
	{
		*total = static_cast<int>(bytesExpected);
	}
	if (received)
	{
		*received = static_cast<int>(bytesReceived);
	}
}

bool Request::CheckDone()
{
	std::lock_guard lock(stateMutex);
	return done;
}

bool Request::CheckCancelled()
{
	std::lock_guard lock(stateMutex);
	return cancelled;
}

bool Request::CheckStarted()
{
	std::lock_guard lock(stateMutex);
	return started;
}

size_t Request::WriteData(const char *data, size_t size, size_t count, Request *request)
{
	size_t length = size * count;
	// Returning less than was offered makes curl abort the transfer. With a limit of 100 and 90
	// bytes held, a piece of 10 is taken and one of 11 is refused whole.
	if (static_cast<int64_t>(request->replyBody.size() + length) > request->replyLimit)
	{
		return 0;
	}
	request->replyBody.append(data, length);
	return length;
}

ByteString Request::FetchBlockingAuth(ByteString uri, int *status, ByteString userId, ByteString sessionId,
	std::map<ByteString, ByteString> data)
{
	// Allocated with new because Finish either deletes the request or leaves it to the manager.
	Request *request = new Request(std::move(uri));
	// Empty data skips the call altogether, as AddPostData would make even an empty map a POST;
	// the request stays a GET.
	if (!data.empty())
	{
		request->AddPostData(data);
	}
	request->SetSessionHeaders(std::move(userId), std::move(sessionId));
	request->Start();
	return request->Finish(status);
}

ByteString Request::FetchBlocking(ByteString uri, int *status, std::map<ByteString, ByteString> data)
{
	// The empty user ID makes SetSessionHeaders add nothing, so the request goes out without a
	// session.
	return FetchBlockingAuth(std::move(uri), status, "", "", std::move(data));
}
}
