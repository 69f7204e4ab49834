// FavoriteList: the process-wide list of favourite tool identifiers, kept in the preference "Favorites".
#pragma once

#include "common/String.h"

#include <vector>

class FavoriteList
{
public:
	static FavoriteList &Instance();

	std::vector<ByteString> GetFavoritesList() const
	{
		return favorites;
	}
	bool AnyFavorites() const
	{
		return !favorites.empty();
	}
	bool IsFavorite(const ByteString &identifier) const;
	// Keeps a single entry per identifier.
	void AddFavorite(const ByteString &identifier);
	// Removes every equal entry.
	void RemoveFavorite(const ByteString &identifier);
	void SaveFavoritesToPrefs() const;
	// Entries are taken as stored, duplicates included; no key gives an empty list.
	void LoadFavoritesFromPrefs();

private:
	FavoriteList() = default;
	std::vector<ByteString> favorites;
};
