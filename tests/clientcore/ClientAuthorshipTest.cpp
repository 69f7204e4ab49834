// Authorship records: how a new record links the field's record and how placed records merge into it.
#include <gtest/gtest.h>

#include "client/Client.h"
#include "ScratchFolder.h"

namespace
{
// Leaves links out altogether. The comparisons depend on that, since a record with an empty links
// array is not equal to one without the member.
Json::Value Record(const char *type, const char *username, int date)
{
	Json::Value record(Json::objectValue);
	record["type"] = type;
	record["username"] = username;
	record["date"] = date;
	return record;
}

// Takes the record by value, so the fixture's records stay as they are. A null value becomes an
// object when links is set, which lets tests build a bare list with WithLinks(Json::Value(),
// ...)["links"].
Json::Value WithLinks(Json::Value record, std::vector<Json::Value> links)
{
	record["links"] = Json::Value(Json::arrayValue);
	for (Json::Value &link : links)
	{
		record["links"].append(link);
	}
	return record;
}

class AuthorshipTest : public testing::Test
{
protected:
	ScratchFolder folder;
	Client client;
	Json::Value aliceSave = Record("save", "alice", 1);
	Json::Value bobStamp = Record("stamp", "bob", 2);
	Json::Value carolSave = Record("save", "carol", 3);
};

TEST_F(AuthorshipTest, AForeignStampFillsAnEmptyFieldOrBecomesALink)
{
	// The client has no record yet, so the stamp's record becomes the field's record whole instead
	// of a link.
	client.MergeAuthorship(bobStamp);
	EXPECT_EQ(client.GetAuthorInfo(), bobStamp);

	client.SetAuthorInfo(aliceSave);
	client.MergeAuthorship(bobStamp);
	EXPECT_EQ(client.GetAuthorInfo(), WithLinks(aliceSave, { bobStamp }));
	// The same record placed again is linked once.
	client.MergeAuthorship(bobStamp);
	EXPECT_EQ(client.GetAuthorInfo(), WithLinks(aliceSave, { bobStamp }));
}

TEST_F(AuthorshipTest, APieceMadeFromTheFieldChangesNothing)
{
	client.SetAuthorInfo(aliceSave);
	// Bob's stamp links a record equal to the field's own, so it counts as made from this field:
	// neither the stamp nor its links are added.
	client.MergeAuthorship(WithLinks(Record("stamp", "bob", 5), { aliceSave }));
	EXPECT_EQ(client.GetAuthorInfo(), aliceSave);
	client.MergeAuthorship(Json::Value());
	client.MergeAuthorship(Json::Value(Json::objectValue));
	EXPECT_EQ(client.GetAuthorInfo(), aliceSave);
}

TEST_F(AuthorshipTest, ThePlacedRecordsOfTheSameUserBringTheirLinks)
{
	client.SetAuthorInfo(WithLinks(aliceSave, { bobStamp }));
	// The user matches, so the stamp's own record is not linked and only its links are taken over.
	// Bob's is already there, which leaves carol's as the one addition.
	client.MergeAuthorship(WithLinks(Record("stamp", "alice", 9), { bobStamp, carolSave }));
	EXPECT_EQ(client.GetAuthorInfo(), WithLinks(aliceSave, { bobStamp, carolSave }));
}

TEST_F(AuthorshipTest, LinksStopAtTheFieldsOwnRecord)
{
	client.SetAuthorInfo(aliceSave);
	// The first element equals the field's record and ends the walk, so bob's stamp behind it is
	// not added either.
	client.AddAuthorshipLinks(WithLinks(Json::Value(), { aliceSave, bobStamp })["links"]);
	EXPECT_EQ(client.GetAuthorInfo(), aliceSave);
	// The record as it stands when the element comes up is what an element is compared with.
	Json::Value linked = WithLinks(aliceSave, { bobStamp });
	// Adding bob's stamp turns the field's record into the value of linked, so the second element
	// now matches and carol's is left out. A comparison with the record as it was at the start
	// would have let both through.
	client.AddAuthorshipLinks(WithLinks(Json::Value(), { bobStamp, linked, carolSave })["links"]);
	EXPECT_EQ(client.GetAuthorInfo(), linked);
}

TEST_F(AuthorshipTest, NewRecordsLinkTheFieldByItsUser)
{
	client.SetAuthorInfo(WithLinks(aliceSave, { bobStamp }));
	Json::Value sameUser = Record("localsave", "alice", 10);
	// The same user's new record takes over the field's links directly, without a link to the
	// field's record itself.
	client.WriteAuthorship(sameUser);
	EXPECT_EQ(sameUser, WithLinks(Record("localsave", "alice", 10), { bobStamp }));

	Json::Value otherUser = Record("localsave", "dave", 10);
	// For another user the field's whole record becomes the single link, with its own links nested
	// inside.
	client.WriteAuthorship(otherUser);
	EXPECT_EQ(otherUser, WithLinks(Record("localsave", "dave", 10), { WithLinks(aliceSave, { bobStamp }) }));

	client.SetAuthorInfo(Json::Value());
	Json::Value alone = Record("clipboard", "dave", 11);
	client.WriteAuthorship(alone);
	EXPECT_EQ(alone, Record("clipboard", "dave", 11));
}

TEST_F(AuthorshipTest, LinksThatAreNoArrayCountAsEmpty)
{
	Json::Value odd = aliceSave;
	odd["links"] = 5;
	client.SetAuthorInfo(odd);
	Json::Value sameUser = Record("localsave", "alice", 10);
	EXPECT_NO_THROW(client.WriteAuthorship(sameUser));
	EXPECT_EQ(sameUser, Record("localsave", "alice", 10));
	Json::Value placed = Record("stamp", "alice", 12);
	placed["links"] = "text";
	EXPECT_NO_THROW(client.MergeAuthorship(placed));
	// With nothing usable to add, the field's odd links value is left as it was.
	EXPECT_EQ(client.GetAuthorInfo(), odd);
	// Now there is something to link, so the number gives way to a fresh array.
	EXPECT_NO_THROW(client.MergeAuthorship(bobStamp));
	EXPECT_EQ(client.GetAuthorInfo(), WithLinks(aliceSave, { bobStamp }));

	Json::Value otherOdd = Record("localsave", "dave", 10);
	otherOdd["links"] = Json::Value(Json::objectValue);
	EXPECT_NO_THROW(client.WriteAuthorship(otherOdd));
	EXPECT_EQ(otherOdd["links"], WithLinks(Json::Value(), { WithLinks(aliceSave, { bobStamp }) })["links"]);
	Json::Value array(Json::arrayValue);
	array.append(1);
	// An array in place of a record and a number in place of a list are both ignored.
	EXPECT_NO_THROW(client.MergeAuthorship(array));
	EXPECT_NO_THROW(client.AddAuthorshipLinks(Json::Value(3)));
	EXPECT_EQ(client.GetAuthorInfo(), WithLinks(aliceSave, { bobStamp }));
}
}
