// The texts of the status codes and the codes of libcurl's results.
#include "client/http/StatusText.h"

#include <map>

namespace http
{
namespace
{
// The map is built on the first call, and concurrent first callers wait for that one construction.
// Later calls return the same object, so StatusText may compare an iterator from one call with the
// end of another; returning the map by value would break that comparison.
const std::map<int, const char *> &StatusTexts()
{
	// A code may stand here only once, since a std::map silently drops a second entry with the
	// same key. 0 has a text because a request holds that status while no result is known. A new
	// internal code needs an entry here as well as its enumerator, or it shows as unknown.
	static const std::map<int, const char *> texts = {
		{ 0, "Status code 0 (bug?)" },
		{ 100, "Continue" },
		{ 101, "Switching Protocols" },
		{ 102, "Processing" },
		{ 200, "OK" },
		{ 201, "Created" },
		{ 202, "Accepted" },
		{ 203, "Non-Authoritative Information" },
		{ 204, "No Content" },
		{ 205, "Reset Content" },
		{ 206, "Partial Content" },
		{ 207, "Multi-Status" },
		{ 300, "Multiple Choices" },
		{ 301, "Moved Permanently" },
		{ 302, "Found" },
		{ 303, "See Other" },
		{ 304, "Not Modified" },
		{ 305, "Use Proxy" },
		{ 306, "Switch Proxy" },
		{ 307, "Temporary Redirect" },
		{ 400, "Bad Request" },
		{ 401, "Unauthorized" },
		{ 402, "Payment Required" },
		{ 403, "Forbidden" },
		{ 404, "Not Found" },
		{ 405, "Method Not Allowed" },
		{ 406, "Not Acceptable" },
		{ 407, "Proxy Authentication Required" },
		{ 408, "Request Timeout" },
		{ 409, "Conflict" },
		{ 410, "Gone" },
		{ 411, "Length Required" },
		{ 412, "Precondition Failed" },
		{ 413, "Request Entity Too Large" },
		{ 414, "Request URI Too Long" },
		{ 415, "Unsupported Media Type" },
		{ 416, "Requested Range Not Satisfiable" },
		{ 417, "Expectation Failed" },
		{ 418, "I'm a teapot" },
		{ 422, "Unprocessable Entity" },
		{ 423, "Locked" },
		{ 424, "Failed Dependency" },
		{ 425, "Unordered Collection" },
		{ 426, "Upgrade Required" },
		{ 444, "No Response" },
		{ 450, "Blocked by Windows Parental Controls" },
		{ 499, "Client Closed Request" },
		{ 500, "Internal Server Error" },
		{ 501, "Not Implemented" },
		{ 502, "Bad Gateway" },
		{ 503, "Service Unavailable" },
		{ 504, "Gateway Timeout" },
		{ 505, "HTTP Version Not Supported" },
		{ 506, "Variant Also Negotiates" },
		{ 507, "Insufficient Storage" },
		{ 509, "Bandwidth Limit Exceeded" },
		{ 510, "Not Extended" },
		{ StatusInternalClientError, "Internal Client Error" },
		{ StatusUnsupportedProtocol, "Unsupported Protocol" },
		{ StatusServerNotFound, "Server Not Found" },
		{ StatusMalformedResponse, "Malformed Response" },
		{ StatusNetworkNotAvailable, "Network Not Available" },
		{ StatusRequestTimedOut, "Request Timed Out" },
		{ StatusMalformedUrl, "Malformed URL" },
		{ StatusConnectionRefused, "Connection Refused" },
		{ StatusProxyServerNotFound, "Proxy Server Not Found" },
		{ StatusInvalidCertificateStatus, "SSL: Invalid Certificate Status" },
		{ StatusCancelledByShutdown, "Cancelled by Shutdown" },
		{ StatusTooManyRedirects, "Too Many Redirects" },
		{ StatusSslConnectError, "SSL: Connect Error" },
		{ StatusCryptoEngineNotFound, "SSL: Crypto Engine Not Found" },
		{ StatusCryptoEngineSetFailed, "SSL: Failed to Set Default Crypto Engine" },
		{ StatusLocalCertificateIssue, "SSL: Local Certificate Issue" },
		{ StatusUnusableCipher, "SSL: Unable to Use Specified Cipher" },
		{ StatusCryptoEngineInitFailed, "SSL: Failed to Initialise Crypto Engine" },
		{ StatusCaCertificateFileUnusable, "SSL: Failed to Load CACERT File" },
		{ StatusCrlFileUnusable, "SSL: Failed to Load CRL File" },
		{ StatusIssuerCheckFailed, "SSL: Issuer Check Failed" },
		{ StatusPinnedKeyMismatch, "SSL: Pinned Public Key Mismatch" },
	};
	return texts;
}
}

String StatusText(int code)
{
	// Looks the code up without ever adding to the shared map: 404 finds "Not Found", while 429
	// has no entry and ends at the fallback text.
	auto found = StatusTexts().find(code);
	return ByteString(found != StatusTexts().end() ? found->second : "Unknown Status Code").WidenToString();
}

// The request-manager thread calls this for every finished transfer, even a successful one, and
// then replaces the value with the HTTP response code if the result was CURLE_OK. No path returns
// 0, which a request would take for a result still to come.
int StatusFromTransferResult(CURLcode result)
{
	switch (result)
	{
	case CURLE_UNSUPPORTED_PROTOCOL:
		return StatusUnsupportedProtocol;
	case CURLE_URL_MALFORMAT:
		return StatusMalformedUrl;
	case CURLE_COULDNT_RESOLVE_PROXY:
		return StatusProxyServerNotFound;
	case CURLE_COULDNT_RESOLVE_HOST:
		return StatusServerNotFound;
	case CURLE_COULDNT_CONNECT:
		return StatusConnectionRefused;
	// libcurl reports this one result whether the time ran out while connecting or later in the
	// transfer, so 605 does not tell the two apart.
	case CURLE_OPERATION_TIMEDOUT:
		return StatusRequestTimedOut;
	case CURLE_SSL_CONNECT_ERROR:
		return StatusSslConnectError;
	case CURLE_TOO_MANY_REDIRECTS:
		return StatusTooManyRedirects;
	case CURLE_SSL_ENGINE_NOTFOUND:
		return StatusCryptoEngineNotFound;
	case CURLE_SSL_ENGINE_SETFAILED:
		return StatusCryptoEngineSetFailed;
	// This concerns the client's own certificate, not the one the server presents.
	case CURLE_SSL_CERTPROBLEM:
		return StatusLocalCertificateIssue;
	case CURLE_SSL_CIPHER:
		return StatusUnusableCipher;
	case CURLE_SSL_ENGINE_INITFAILED:
		return StatusCryptoEngineInitFailed;
	case CURLE_SSL_CACERT_BADFILE:
		return StatusCaCertificateFileUnusable;
	case CURLE_SSL_CRL_BADFILE:
		return StatusCrlFileUnusable;
	case CURLE_SSL_ISSUER_ERROR:
		return StatusIssuerCheckFailed;
	case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
		return StatusPinnedKeyMismatch;
	case CURLE_SSL_INVALIDCERTSTATUS:
		return StatusInvalidCertificateStatus;
	// Takes every result not listed, CURLE_OK included. A write function that refuses bytes, as a
	// request does past its reply limit, ends the transfer with CURLE_WRITE_ERROR and so arrives
	// here as 600.
	default:
		return StatusInternalClientError;
	}
}
}
