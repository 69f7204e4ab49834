// The addresses of the online service's servers, as whole URLs for a path and query.
#pragma once

#include "client/ClientSettings.h"
#include "common/String.h"

inline ByteString MainServerUri(const ByteString &pathAndQuery)
{
	return "https://" + ClientSettings::Current().mainServer + pathAndQuery;
}

inline ByteString StaticServerUri(const ByteString &pathAndQuery)
{
	return "https://" + ClientSettings::Current().staticServer + pathAndQuery;
}

inline ByteString AlternativeServerUri(const ByteString &pathAndQuery)
{
	return "https://" + ClientSettings::Current().alternativeServer + pathAndQuery;
}
