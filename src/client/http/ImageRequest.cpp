// http::ImageRequest and the avatar and thumbnail requests on the static server.
#include "client/http/ImageRequest.h"

#include <cstdlib>

#include "client/ClientWebAddress.h"
#include "common/UrlEncode.h"

namespace http
{
namespace
{
constexpr int placeholderSize = 32;
constexpr int placeholderMarkPosition = 14;

std::unique_ptr<PixelBuffer> Placeholder()
{
	auto placeholder = std::make_unique<PixelBuffer>(placeholderSize, placeholderSize);
	placeholder->SetCharacter(placeholderMarkPosition, placeholderMarkPosition, 'x', 255, 255, 255, 255);
	return placeholder;
}

// Gives a non-null image for any body, so Finish can resize the result without a check.
std::unique_ptr<PixelBuffer> Decode(const ByteString &body)
{
	int width = 0;
	int height = 0;
	uint32_t *pixels = PixelBuffer::UnpackQZi(body.data(), static_cast<int>(body.size()), width, height);
	if (!pixels)
	{
		return Placeholder();
	}
	auto image = std::make_unique<PixelBuffer>(pixels, width, height);
	// The unpacked pixels belong to this function and are released with free, not delete, once the
	// PixelBuffer has been built from them.
	free(pixels);
	return image;
}

// Save 12 with date 0 gives "/12_small.qzi"; with date 34 it gives "/12_34_small.qzi".
ByteString ThumbnailPath(int saveId, int saveDate)
{
	if (!saveDate)
	{
		return ByteString::Build("/", saveId, "_small.qzi");
	}
	return ByteString::Build("/", saveId, "_", saveDate, "_small.qzi");
}
}

ImageRequest::ImageRequest(ByteString uri, int width, int height)
	: Request(std::move(uri)), width(width), height(height)
{
}

std::unique_ptr<PixelBuffer> ImageRequest::Finish()
{
	// The request is the manager's once Finish returns, so the box is taken first.
	int boxWidth = width;
	int boxHeight = height;
	// The status is not asked for, so the body alone decides: an error page with text in it ends
	// as the placeholder, an empty reply as null.
	ByteString body = Request::Finish(nullptr);
	if (body.empty())
	{
		return nullptr;
	}
	std::unique_ptr<PixelBuffer> image = Decode(body);
	// The placeholder passes through here too, so it is fitted to the requested box like a real
	// image.
	image->Resize(boxWidth, boxHeight, true, true);
	return image;
}

// The name is one encoded path segment, whatever it holds.
AvatarRequest::AvatarRequest(ByteString userName, int width, int height)
	: ImageRequest(StaticServerUri("/avatars/" + UrlEncode(userName) + ".qzi"), width, height)
{
}

ThumbnailRequest::ThumbnailRequest(int saveId, int saveDate, int width, int height)
	: ImageRequest(StaticServerUri(ThumbnailPath(saveId, saveDate)), width, height)
{
}
}
