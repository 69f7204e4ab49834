// UserInfo: a user's public profile as the service describes it.
#pragma once

#include <cstdint>
#include <utility>

#include "common/String.h"

// Holds profile values and nothing more: no method checks, converts or links them. A
// default-constructed profile has every number 0 and every text empty, while the long constructor
// fills all the fields in one go.
class UserInfo
{
public:
	int32_t UserID = 0;
	// 0 when the user gave none.
	int32_t age = 0;
	ByteString username;
	String biography;
	String location;
	ByteString website;
	int32_t saveCount = 0;
	float averageScore = 0;
	int32_t highestScore = 0;
	int32_t topicCount = 0;
	int32_t topicReplies = 0;
	int32_t reputation = 0;

	UserInfo() = default;
	// Parameters hide the fields of the same name: in age(age) the outer name is the field, the
	// inner one the argument.
	UserInfo(int32_t id, int32_t age, ByteString username, String biography, String location, ByteString website,
		int32_t saveCount, float averageScore, int32_t highestScore, int32_t topicCount, int32_t topicReplies,
		int32_t reputation)
		: UserID(id), age(age), username(std::move(username)), biography(std::move(biography)),
		  location(std::move(location)), website(std::move(website)), saveCount(saveCount),
		  averageScore(averageScore), highestScore(highestScore), topicCount(topicCount),
		  topicReplies(topicReplies), reputation(reputation)
	{
	}
};
