// http::ImageRequest: a request whose answer is a QZi image, decoded and fitted into a box; the avatar and
// thumbnail requests only name their image.
#pragma once

#include <memory>

#include "client/http/Request.h"
#include "graphics/PixelBuffer.h"

namespace http
{
class ImageRequest : public Request
{
public:
	ImageRequest(ByteString uri, int width, int height);

	// Null when no body arrived; a body that is no image gives a placeholder with an "x". Ends the owner's
	// use of the request like Request::Finish.
	std::unique_ptr<PixelBuffer> Finish();

private:
	int32_t width;
	int32_t height;
};

class AvatarRequest : public ImageRequest
{
public:
	AvatarRequest(ByteString userName, int width, int height);
};

class ThumbnailRequest : public ImageRequest
{
public:
	// A date of 0 asks for the current version.
	ThumbnailRequest(int saveId, int saveDate, int width, int height);
};
}
