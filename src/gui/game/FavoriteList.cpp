/*
 * Keeps favourite identifiers in memory in the order they were added; adding or removing one
 * changes only this list until SaveFavoritesToPrefs writes it out.
 */
#include "gui/game/FavoriteList.h"

#include "client/Client.h"

#include <algorithm>

namespace
{
constexpr char FAVORITES_KEY[] = "Favorites";
}

FavoriteList &FavoriteList::Instance()
{
	static FavoriteList instance;
	return instance;
}

bool FavoriteList::IsFavorite(const ByteString &identifier) const
{
	return std::find(favorites.begin(), favorites.end(), identifier) != favorites.end();
}

void FavoriteList::AddFavorite(const ByteString &identifier)
{
	if (!IsFavorite(identifier))
	{
		favorites.push_back(identifier);
	}
}

void FavoriteList::RemoveFavorite(const ByteString &identifier)
{
	std::erase(favorites, identifier);
}

void FavoriteList::SaveFavoritesToPrefs() const
{
	// The whole array is stored each time, so an empty list is stored as an empty array.
	std::vector<Json::Value> values;
	for (const ByteString &identifier : favorites)
	{
		values.emplace_back(identifier);
	}
	Client::Instance().StorePrefArray(FAVORITES_KEY, values);
}

void FavoriteList::LoadFavoritesFromPrefs()
{
	// Replaces the list, dropping changes that were not saved.
	favorites = Client::Instance().LookUpPrefByteStringArray(FAVORITES_KEY);
}
