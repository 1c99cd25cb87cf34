/*
 * Checks the reader against fixture files with known contents and against small streams built by
 * hand. The fixture tests follow the result from its root through classes and arrays, comparing
 * values, array kinds and object identity. The others damage or limit the input and expect a
 * failed result whose message names the reason, with an offset inside the data where that is
 * checked. Accepted classes are passed to each read, so a test has to use the list that matches
 * its file.
 */
#include <gtest/gtest.h>

#include "NrbfTestFiles.h"
#include "nrbf/Reader.h"

namespace {

using namespace sagebrush::test;
using nrbf::ArrayKind;
using nrbf::read;

nrbf::ClassPtr rootClass(const nrbf::ReadResult& result) {
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. A root that is not a
    // class comes back as null, which callers must check before use.
    EXPECT_TRUE(result.ok()) << result.error << " at " << result.offset;
    return result.root.isClass() ? result.root.asClass() : nullptr;
}

TEST(NrbfReader, ReadsTheDefaultProgressFile) {
    const auto save = rootClass(read(nrbfFixture("save-default.bin"), saveClasses()));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->className, "Save");
    EXPECT_EQ(save->libraryName, kGameLibrary);
    EXPECT_EQ(save->memberNames.size(), 62u);
    EXPECT_EQ(save->getInt32("money"), 0);
    EXPECT_EQ(save->getInt32("currLevel"), 1);
    EXPECT_EQ(save->getInt32("currFace"), -1);
    EXPECT_EQ(save->getFloat("aimSpeed"), 30.0f);
    EXPECT_EQ(save->getFloat("multiMoney"), 5.0f);
    EXPECT_TRUE(save->getBool("musucEnable"));
    EXPECT_EQ(save->getString("timeToCloseStar"), std::optional<std::string>(""));

    const auto skins = save->getArray("openSkinPers");
    ASSERT_TRUE(skins);
    EXPECT_EQ(skins->kind, ArrayKind::Primitive);
    EXPECT_EQ(skins->items.size(), 12u);

    const auto queue = save->getClass("queueBandle");
    ASSERT_TRUE(queue);
    EXPECT_EQ(queue->className, "System.Collections.ArrayList");
    EXPECT_TRUE(queue->isSystemClass());
    // An ArrayList stores its elements in an untyped object array, while the generic list below
    // has an array that records its element class.
    EXPECT_EQ(queue->getArray("_items")->kind, ArrayKind::Object);

    const auto slow = save->getClass("SlowBulletSaveData");
    ASSERT_TRUE(slow);
    const auto items = slow->getArray("_items");
    EXPECT_EQ(items->kind, ArrayKind::Binary);
    EXPECT_EQ(items->element, nrbf::MemberType::ofClass("SlowBulletDescription", kGameLibrary));
    // _size is the number of elements in use, kept apart from the length of the _items array.
    EXPECT_EQ(slow->getInt32("_size"), 0);
}

TEST(NrbfReader, ReadsTheDefaultArcadeFileWithNullMembers) {
    const auto arcade = rootClass(read(nrbfFixture("arcade-default.bin"), arcadeClasses()));
    ASSERT_TRUE(arcade);
    EXPECT_EQ(arcade->className, "SaveArcade");
    EXPECT_TRUE(arcade->getBool("FirstLoad"));
    EXPECT_TRUE(arcade->member("Quests").isNull());
    // getClass gives null for a null member, while an empty list such as Builds is still an object
    // with an array of length 0.
    EXPECT_EQ(arcade->getClass("TempSeller"), nullptr);
    EXPECT_EQ(arcade->getClass("Builds")->getArray("_items")->items.size(), 0u);
}

TEST(NrbfReader, RestoresSharedObjectsAndForwardReferences) {
    const auto holder = rootClass(read(nrbfFixture("graph.bin"), fixtureClasses()));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getInt64("big"), 1234567890123LL);
    EXPECT_EQ(holder->getDouble("precise"), 3.25);
    EXPECT_EQ(holder->getFloat("ratio"), 0.5f);
    EXPECT_EQ(holder->getInt32("count"), -7);
    // A null text member reads as nullopt, which differs from a text that is present but empty.
    EXPECT_EQ(holder->getString("nothing"), std::nullopt);

    // first and second are one object; its `next` was written after it (a forward reference).
    const auto first = holder->getClass("first");
    ASSERT_TRUE(first);
    // Compares pointers, not contents: a reader that copied the object for each reference would
    // fail here.
    EXPECT_EQ(first, holder->getClass("second"));
    const auto tail = first->getClass("next");
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->getString("label"), std::optional<std::string>("tail"));

    const auto things = holder->getArray("things");
    ASSERT_EQ(things->items.size(), 5u);
    EXPECT_EQ(things->items[0].asClass(), first);
    EXPECT_EQ(things->items[1].asString(), "hello");
    EXPECT_EQ(things->items[2].asInt32(), 5);
    EXPECT_TRUE(things->items[3].isNull());
    EXPECT_EQ(things->items[4].asClass(), tail);

    const auto nodes = holder->getArray("nodes");
    EXPECT_EQ(nodes->kind, ArrayKind::Binary);
    EXPECT_EQ(nodes->items[0].asClass(), tail);
    EXPECT_EQ(holder->getClass("list")->getArray("_items")->items[0].asClass(), first);

    const auto mode = holder->getClass("mode");
    ASSERT_TRUE(mode);
    // An enum arrives as a value type class with its number in the one member value__.
    EXPECT_TRUE(mode->valueType);
    EXPECT_EQ(mode->className, "Holder+Mode");
    EXPECT_EQ(mode->getInt32("value__"), 2);

    const auto loose = holder->getClass("loose")->getArray("_items");
    // Elements of an untyped list are boxed: a number is read directly, an enum through its
    // value__ member.
    EXPECT_EQ(loose->items[1].asInt32(), 7);
    EXPECT_EQ(loose->items[2].asClass()->getInt32("value__"), 1);
}

TEST(NrbfReader, ExpandsNullRunsOfBothSizes) {
    // Arrays, texts and nulls need no accepted class, so default options are enough.
    const auto objects = read(nrbfFixture("nulls.bin"), {});
    ASSERT_TRUE(objects.ok()) << objects.error;
    const auto& items = objects.root.asArray()->items;
    ASSERT_EQ(items.size(), 563u);
    const auto nonNull = [&](std::size_t i) { return !items[i].isNull(); };
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The nulls between these indexes form runs of 1, 3, 300 and finally 255. A run of 300
        // does not fit a one-byte count and needs the record with a four-byte one, while 255 is
        // the most that one byte can hold.
        const bool expected = i == 0 || i == 2 || i == 6 || i == 307;
        EXPECT_EQ(nonNull(i), expected) << i;
    }
    EXPECT_EQ(items[307].asString(), "after three hundred");

    const auto strings = read(nrbfFixture("string-nulls.bin"), {});
    ASSERT_TRUE(strings.ok()) << strings.error;
    EXPECT_EQ(strings.root.asArray()->kind, ArrayKind::String);
    EXPECT_EQ(strings.root.asArray()->items[599].asString(), "end");
}

TEST(NrbfReader, RefusesClassesThatAreNotAccepted) {
    auto options = fixtureClasses();
    // Removes just the plain class; the list of Node stays accepted, and the message must name the
    // class that was refused.
    std::erase(options.acceptedClasses, "Node");
    const auto result = read(nrbfFixture("graph.bin"), options);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("unknown class \"Node\""), std::string::npos) << result.error;
    // A failed read hands back no partly built root.
    EXPECT_TRUE(result.root.isNull());
}

TEST(NrbfReader, EveryTruncationIsAnError) {
    for (const char* name : {"save-default.bin", "arcade-default.bin", "graph.bin", "nulls.bin"}) {
        const auto bytes = nrbfFixture(name);
        const auto options = std::string(name) == "save-default.bin"     ? saveClasses()
                             : std::string(name) == "arcade-default.bin" ? arcadeClasses()
                                                                         : fixtureClasses();
        // The whole file has to read first; otherwise a wrong class list would make the shorter
        // reads fail for another reason.
        ASSERT_TRUE(read(bytes, options).ok()) << name;
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            // Tries each proper prefix, from no bytes up to the file without its last byte, which
            // must fail too because the end record is then gone.
            const auto result = read(std::span(bytes).first(length), options);
            ASSERT_FALSE(result.ok()) << name << " cut at " << length;
            EXPECT_LE(result.offset, length) << name;
        }
    }
}

TEST(NrbfReader, RejectsTrailingBytes) {
    auto bytes = nrbfFixture("save-default.bin");
    bytes.push_back(0);
    const auto result = read(bytes, saveClasses());
    EXPECT_FALSE(result.ok());
    // The vector has already grown by one, so size minus one is the index of the extra byte, where
    // the reader should stop.
    EXPECT_EQ(result.offset, bytes.size() - 1);
}

// A Node record: value, label, next (a reference to `next`, or null when 0).
StreamBytes& node(StreamBytes& s, std::int32_t id, std::int32_t next, std::int32_t library = 2) {
    // Record type 5 is a class that carries its own metadata: object id, class name, member count,
    // then the member names.
    s.u8(5).i32(id).text("Node").i32(3).text("value").text("label").text("next");
    // First the member types (primitive, text, class), then the details they need: 8 for a 32-bit
    // integer, and the class name with its library for next. The last number is the library of
    // Node itself.
    s.u8(0).u8(1).u8(4).u8(8).text("Node").i32(library).i32(library);
    // Member values follow in declared order: value repeats the object's id, and label is a null
    // record.
    s.i32(id).u8(10);
    if (next != 0) {
        // Record type 9 refers to an object by id, which may be written later in the stream.
        s.u8(9).i32(next);
    } else {
        s.u8(10);
    }
    return s;
}

struct HostileCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // Ties a case to its own fault, so that it does not pass because the reader stumbled over
    // something else.
    const char* expected; // part of the message
};

std::vector<HostileCase> hostileCases() {
    const std::string lib = kFixtureLibrary;
    std::vector<HostileCase> cases;
    const auto add = [&](const char* name, StreamBytes& s, const char* expected) {
        // Copies the bytes, since the stream is local to the block that builds it.
        cases.push_back({name, s.bytes(), expected});
    };
    {
        StreamBytes s;
        s.header().library(2, lib);
        node(s, 1, 0).end();
        // Proves that node and the header are sound, so the cases built from them fail because of
        // the one thing they change.
        EXPECT_TRUE(read(s.bytes(), fixtureClasses()).ok()) << "the well-formed base case";
    }
    {
        StreamBytes s;
        s.u8(7);
        add("no header", s, "serialization header");
    }
    {
        StreamBytes s;
        s.u8(0).i32(1).i32(-1).i32(2).i32(0).end();
        add("wrong version", s, "version");
    }
    {
        StreamBytes s;
        s.header().u8(0x20).end();
        add("unknown record type", s, "record type 32");
    }
    {
        StreamBytes s;
        s.header().u8(21).end();
        add("method call record", s, "record type 21");
    }
    {
        StreamBytes s;
        s.header();
        // Library 9 has no library record in this stream.
        node(s, 1, 0, 9).end();
        add("undeclared library", s, "library id 9");
    }
    {
        StreamBytes s;
        s.header().library(2, lib).library(2, lib);
        node(s, 1, 0).end();
        add("duplicate library", s, "duplicate library");
    }
    {
        StreamBytes s;
        s.header().library(2, lib);
        node(s, 1, 0);
        node(s, 1, 0).end();
        add("duplicate object id", s, "duplicate object id 1");
    }
    {
        StreamBytes s;
        s.header().library(2, lib);
        // References may point forward, so a missing target is an error that depends on the
        // records still to come.
        node(s, 1, 7).end();
        add("reference to a missing object", s, "missing object 7");
    }
    {
        StreamBytes s;
        s.header(5).library(2, lib);
        node(s, 1, 0).end();
        add("missing root", s, "root object 5");
    }
    {
        StreamBytes s;
        s.header().library(2, lib);
        // The loop hangs on the root here; loops that the root does not reach are accepted, as a
        // later test shows.
        node(s, 1, 1).end();
        add("object refers to itself", s, "refers back");
    }
    {
        StreamBytes s;
        s.header().library(2, lib);
        node(s, 1, 3);
        node(s, 3, 1).end();
        add("two objects refer to each other", s, "refers back");
    }
    {
        StreamBytes s;
        s.header().library(2, lib);
        node(s, 1, 0);
        // Record type 1 reuses the metadata of an earlier object, here the unknown id 99, followed
        // by the three member values.
        s.u8(1).i32(3).i32(99).i32(1).u8(10).u8(10).end();
        add("class id naming no metadata", s, "metadata id 99");
    }
    {
        StreamBytes s;
        // The null run matches the declared length, so it is the item budget that must stop it
        // before memory is reserved for two billion items.
        s.header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end();
        add("huge null run", s, "objects and items");
    }
    {
        StreamBytes s;
        // Three items declared, four nulls supplied.
        s.header().u8(16).i32(1).i32(3).u8(14).i32(4).end();
        add("null run longer than its array", s, "does not fit");
    }
    {
        StreamBytes s;
        s.header().u8(16).i32(1).i32(3).u8(13).u8(0).end();
        add("empty null run", s, "does not fit");
    }
    {
        StreamBytes s;
        // 100000 integers need 400000 bytes, and a single byte is left. The length has to be
        // checked against the remaining data.
        s.header().u8(15).i32(1).i32(100000).u8(8).end();
        add("huge primitive array", s, "exceeds the data left");
    }
    {
        StreamBytes s;
        s.header().u8(15).i32(1).i32(-1).u8(8).end();
        add("negative array length", s, "negative array length");
    }
    {
        StreamBytes s;
        s.header().u8(15).i32(1).i32(1).u8(3).u8(0).end();
        add("unsupported primitive", s, "unsupported primitive type 3");
    }
    {
        StreamBytes s;
        s.header().u8(15).i32(1).i32(1).u8(1).u8(2).end();
        add("boolean that is neither 0 nor 1", s, "boolean byte 2");
    }
    {
        StreamBytes s;
        // These bytes decode to 0x7FFFFFFF, the largest length allowed, so the text fails for lack
        // of data and not for a bad length.
        s.header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x07).end();
        add("huge text length", s, "end of data");
    }
    {
        StreamBytes s;
        // Four bytes carry 28 bits, leaving room for three more in a 31-bit length; 0x7F sets
        // seven.
        s.header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x7F).end();
        add("text length over five bytes", s, "bad text length");
    }
    {
        StreamBytes s;
        // 0xC3 opens a two-byte character, but the bracket after it is not a continuation byte.
        s.header().u8(6).i32(1).text("\xC3(").end();
        add("invalid UTF-8", s, "UTF-8");
    }
    {
        StreamBytes s;
        s.header().u8(5).i32(1).text("Node").i32(0x7FFFFFFF);
        add("huge member count", s, "member count");
    }
    {
        StreamBytes s;
        // Array type 2 with rank 2 and lengths 1 and 1; even such a small one is refused.
        s.header().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(2).end();
        add("rectangular binary array", s, "single-dimension");
    }
    {
        StreamBytes s;
        s.header().u8(6).i32(0).text("x").end();
        add("id zero", s, "id 0");
    }
    {
        StreamBytes s;
        // A complete array holding the integer 5, lacking just the end record.
        s.header().u8(16).i32(1).i32(1).u8(8).u8(8).i32(5);
        add("message end missing", s, "end of data");
    }
    {
        StreamBytes s;
        // Array 1 is declared to hold text, but its item is an object array.
        s.header().u8(17).i32(1).i32(1).u8(16).i32(2).i32(0).end();
        add("object array inside a string array", s, "String is declared");
    }
    {
        StreamBytes s;
        s.header().u8(10).end();
        add("null at the top level", s, "top level");
    }
    return cases;
}

TEST(NrbfReader, HostileInputsAreErrorsNotCrashes) {
    for (const auto& c : hostileCases()) {
        const auto result = read(c.bytes, fixtureClasses());
        EXPECT_FALSE(result.ok()) << c.name;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.name << ": " << result.error;
        EXPECT_LE(result.offset, c.bytes.size()) << c.name;
    }
}

// Objects that only reach each other: the sanitizer build's leak check fails this test if they are
// kept alive, and nothing they refer to may be held on their behalf.
TEST(NrbfReader, ObjectsTheRootDoesNotReachAreDropped) {
    {
        StreamBytes s; // a root text beside an array that holds itself
        // Array 2 has one item, a reference to itself, and the root text does not lead to it.
        s.header().u8(6).i32(1).text("a").u8(16).i32(2).i32(1).u8(9).i32(2).end();
        const auto result = read(s.bytes(), fixtureClasses());
        ASSERT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(result.root.asString(), "a");
    }
    {
        StreamBytes s; // a root node, and two nodes and an array that loop through each other and the root
        s.header().library(2, kFixtureLibrary);
        node(s, 1, 0);
        node(s, 3, 4);
        node(s, 4, 3);
        // Array 5 refers to itself, to the root and to node 3, which loops with node 4. If it
        // outlived the read, it would add to the root's use count below.
        s.u8(16).i32(5).i32(3).u8(9).i32(5).u8(9).i32(1).u8(9).i32(3).end();
        const auto result = read(s.bytes(), fixtureClasses());
        ASSERT_TRUE(result.ok()) << result.error;
        const nrbf::ClassPtr root = result.root.asClass();
        EXPECT_EQ(root.use_count(), 2) << "held by the result and here only";
        EXPECT_TRUE(root->member("next").isNull());
    }
}

TEST(NrbfReader, NestingIsLimited) {
    // A chain of 40 nodes, each written after the one that refers to it.
    StreamBytes s;
    s.header().library(2, kFixtureLibrary);
    node(s, 1, 2);
    for (std::int32_t id = 2; id <= 40; ++id) {
        // Type 1 records reuse node 1's metadata. Node 2, for instance, has value 2, a null label
        // and a reference to node 3; node 40 ends the chain with a null.
        s.u8(1).i32(id).i32(1).i32(id).u8(10);
        if (id < 40) {
            s.u8(9).i32(id + 1);
        } else {
            s.u8(10);
        }
    }
    s.end();
    auto options = fixtureClasses();
    EXPECT_TRUE(read(s.bytes(), options).ok());
    // One less than the chain's length, so the limit is exact: the chain passes at the default
    // depth and fails at 39.
    options.maxDepth = 39;
    const auto result = read(s.bytes(), options);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("nested deeper"), std::string::npos) << result.error;

    // Inline records nest on the reader's stack: the same limit holds while reading.
    StreamBytes inline_;
    inline_.header().u8(16).i32(1).i32(1);
    for (std::int32_t id = 2; id < 200; ++id) {
        // Each array is the single item of the one before, giving 199 levels, with a null in the
        // innermost. The default limit accepts 40 levels and must refuse this.
        inline_.u8(16).i32(id).i32(1);
    }
    inline_.u8(10).end();
    EXPECT_FALSE(read(inline_.bytes(), fixtureClasses()).ok());
}

TEST(NrbfReader, ItemBudgetBoundsTheWholeFile) {
    auto options = saveClasses();
    // The same file reads with these classes under the default budget, so the lowered budget is
    // what makes it fail.
    options.maxItems = 50;
    const auto result = read(nrbfFixture("save-default.bin"), options);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("objects and items"), std::string::npos) << result.error;
}

} // namespace
