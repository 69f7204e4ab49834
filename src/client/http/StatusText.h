// Status codes of the request layer: HTTP statuses, and the internal codes 600 to 621 of transfers that failed
// in the program or were ended by it, with their fixed texts.
#pragma once

#include <curl/curl.h>

#include "common/String.h"

namespace http
{
enum InternalStatus
{
	StatusInternalClientError = 600,
	StatusUnsupportedProtocol = 601,
	StatusServerNotFound = 602,
	StatusMalformedResponse = 603,
	StatusNetworkNotAvailable = 604,
	StatusRequestTimedOut = 605,
	StatusMalformedUrl = 606,
	StatusConnectionRefused = 607,
	StatusProxyServerNotFound = 608,
	StatusInvalidCertificateStatus = 609,
	StatusCancelledByShutdown = 610,
	StatusTooManyRedirects = 611,
	StatusSslConnectError = 612,
	StatusCryptoEngineNotFound = 613,
	StatusCryptoEngineSetFailed = 614,
	StatusLocalCertificateIssue = 615,
	StatusUnusableCipher = 616,
	StatusCryptoEngineInitFailed = 617,
	StatusCaCertificateFileUnusable = 618,
	StatusCrlFileUnusable = 619,
	StatusIssuerCheckFailed = 620,
	StatusPinnedKeyMismatch = 621
};

// "Unknown Status Code" for a code without a text of its own.
String StatusText(int code);

// The internal code of a failed transfer; 600 for every result without a code of its own. CURLE_OK has no
// code here: its status is the HTTP answer's.
int StatusFromTransferResult(CURLcode result);
}
