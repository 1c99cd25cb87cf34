/*
 * Runs object graphs through nrbf::write and nrbf::read and checks both the bytes and the values
 * that come back. Some tests start from fixture files and demand the same bytes or an equal graph;
 * others build a graph with ClassBuilder and ArrayObject and look at records in the output. Both
 * calls return a result with ok() and an error text, so a test asserts ok() before it uses root or
 * bytes. The value getters throw ValueError instead, which a later test covers, and the last one
 * bounds the cost of comparing shared graphs.
 */
#include <gtest/gtest.h>

#include "NrbfTestFiles.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace {

using namespace sagebrush::test;
using nrbf::ArrayObject;
using nrbf::ClassBuilder;
using nrbf::MemberType;
using nrbf::PrimitiveType;
using nrbf::Value;

// One file to read and rewrite. shareEqualStrings goes to the writer and has to match how the file
// stores equal texts, or the bytes differ.
struct RoundTrip {
    const char* file;
    nrbf::ReadOptions options;
    bool shareEqualStrings;
};

TEST(NrbfWriter, RewritesFormatterFilesByteForByte) {
    const RoundTrip cases[] = {
        {"save-default.bin", saveClasses(), true},
        {"arcade-default.bin", arcadeClasses(), true},
        {"graph.bin", fixtureClasses(), true},
        {"nulls.bin", {}, true},
        {"string-nulls.bin", {}, true},
        {"texts.bin", {}, false},
    };
    for (const auto& c : cases) {
        const auto bytes = nrbfFixture(c.file);
        const auto read = nrbf::read(bytes, c.options);
        ASSERT_TRUE(read.ok()) << c.file << ": " << read.error;
        const auto written = nrbf::write(read.root, {c.shareEqualStrings});
        ASSERT_TRUE(written.ok()) << c.file << ": " << written.error;
        // Comparing bytes also pins the order and choice of records, which a comparison of values
        // could not see.
        EXPECT_EQ(written.bytes, bytes) << c.file;
    }
}

TEST(NrbfWriter, SharesEqualTextsUnlessAskedNotTo) {
    // The formatter gave the two equal texts built at run time records of their own.
    const auto read = nrbf::read(nrbfFixture("texts.bin"), {});
    ASSERT_TRUE(read.ok());
    const auto shared = nrbf::write(read.root);
    ASSERT_TRUE(shared.ok());
    // Shorter output shows that a repeated text no longer gets a record of its own; the reread
    // below shows that the values stayed the same.
    EXPECT_LT(shared.bytes.size(), nrbfFixture("texts.bin").size());
    const auto again = nrbf::read(shared.bytes, {});
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_TRUE(again.root.equals(read.root));
}

// Builds a Node with a null label. A null next ends the chain, and passing one ClassPtr to several
// places makes a shared object.
nrbf::ClassPtr node(std::int32_t value, nrbf::ClassPtr next) {
    return ClassBuilder("Node", kFixtureLibrary)
        .addInt32("value", value)
        .addString("label", std::nullopt)
        .add("next", MemberType::ofClass("Node", kFixtureLibrary), Value(std::move(next)))
        .build();
}

TEST(NrbfWriter, WritesASharedObjectOnceAndReadsItBackShared) {
    const auto shared = node(1, nullptr);
    // Four positions lead to just two Node objects: items 0 and 2 and the next of item 1 are all
    // the same one.
    const auto root = ArrayObject::objects({Value(shared), Value(node(2, shared)), Value(shared)});
    const auto written = nrbf::write(Value(root));
    ASSERT_TRUE(written.ok()) << written.error;

    const auto read = nrbf::read(written.bytes, fixtureClasses());
    ASSERT_TRUE(read.ok()) << read.error;
    const auto& items = read.root.asArray()->items;
    ASSERT_EQ(items.size(), 3u);
    // These compare pointers, so an equal copy of the node would fail here. The equals call below
    // compares content and could not tell the two apart.
    EXPECT_EQ(items[0].asClass(), items[2].asClass());
    EXPECT_EQ(items[1].asClass()->getClass("next"), items[0].asClass());
    EXPECT_TRUE(read.root.equals(Value(root)));
    // Two Node records: one with the class metadata, one by class id.
    std::size_t names = 0;
    // A string is written with its length in front, so the leading 4 keeps the search from
    // matching a longer name that ends in Node. The hex escape stops before N, which is no hex
    // digit.
    const std::string nodeName = "\x04Node";
    // The bound is a sum because subtracting the name's five bytes from a shorter output would
    // wrap around.
    for (std::size_t i = 0; i + nodeName.size() <= written.bytes.size(); ++i) {
        names += std::equal(nodeName.begin(), nodeName.end(), written.bytes.begin() + static_cast<std::ptrdiff_t>(i));
    }
    EXPECT_EQ(names, 2u); // the record's name and the `next` member's type
}

TEST(NrbfWriter, NullRunsUseTheShortestRecord) {
    struct Case {
        std::size_t nulls;
        std::vector<std::uint8_t> record;
    };
    // One null is a single byte, 2 to 255 use a one-byte count, and from 256 on the count takes
    // four bytes, low byte first: 300 = 1 * 256 + 44 gives 44, 1, 0, 0.
    const Case cases[] = {
        {1, {0x0A}}, {2, {0x0D, 2}}, {255, {0x0D, 255}}, {256, {0x0E, 0, 1, 0, 0}}, {300, {0x0E, 44, 1, 0, 0}}};
    for (const auto& c : cases) {
        // Default-built Values are null, so the array is one unbroken run of c.nulls nulls.
        const auto written = nrbf::write(Value(ArrayObject::strings(std::vector<Value>(c.nulls))));
        ASSERT_TRUE(written.ok());
        // header (17), array record (9), the run, message end
        const std::vector<std::uint8_t> run(written.bytes.begin() + 26, written.bytes.end() - 1);
        EXPECT_EQ(run, c.record) << c.nulls;
        const auto read = nrbf::read(written.bytes, {});
        ASSERT_TRUE(read.ok()) << read.error;
        EXPECT_EQ(read.root.asArray()->items.size(), c.nulls);
    }
}

TEST(NrbfWriter, EnumsAreWrittenInlineAndReadBackAsValues) {
    const auto holder = ClassBuilder("Holder", kFixtureLibrary)
                            .add("mode", MemberType::ofClass("Holder+Mode", kFixtureLibrary),
                                 Value(nrbf::makeEnum("Holder+Mode", kFixtureLibrary, 2)))
                            .add("modes", MemberType::ofClass("Holder+Mode[]", kFixtureLibrary),
                                 Value(ArrayObject::binary(MemberType::ofClass("Holder+Mode", kFixtureLibrary),
                                                           {Value(nrbf::makeEnum("Holder+Mode", kFixtureLibrary, 1)),
                                                            Value(nrbf::makeEnum("Holder+Mode", kFixtureLibrary, 0))})))
                            .build();
    const auto written = nrbf::write(Value(holder));
    ASSERT_TRUE(written.ok()) << written.error;
    const auto read = nrbf::read(written.bytes, fixtureClasses());
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_TRUE(read.root.equals(Value(holder)));
    // An enum comes back as a class object that keeps its number in the member value__; item 0 was
    // made with 1.
    EXPECT_EQ(read.root.asClass()->getArray("modes")->items[0].asClass()->getInt32("value__"), 1);
}

TEST(NrbfWriter, GraphsThatContradictTheirTypesAreErrors) {
    struct Case {
        const char* name;
        Value root;
        const char* expected;
    };
    // ClassBuilder accepts these mismatches, so they surface in write, as a failed result and not
    // an exception. For a member the text can name both types: 1.5f under an Int32 gives "Int32
    // declared, Single given".
    const Case cases[] = {
        {"root is a number", Value(5), "root must be"},
        {"int member holding a float",
         Value(ClassBuilder("Node", kFixtureLibrary)
                   .add("value", MemberType::ofPrimitive(PrimitiveType::Int32), 1.5f)
                   .build()),
         "Node.value: Int32 declared, Single given"},
        {"string member holding a number",
         Value(ClassBuilder("Node", kFixtureLibrary).add("label", MemberType::ofString(), 3).build()),
         "Node.label: String declared"},
        {"unsupported primitive",
         Value(ClassBuilder("Node", kFixtureLibrary).add("b", MemberType::ofPrimitive(PrimitiveType::Byte), 1).build()),
         "unsupported primitive type Byte"},
        {"class type without library",
         Value(ClassBuilder("Node", kFixtureLibrary).add("n", MemberType::ofClass("Node", ""), Value()).build()),
         "names no library"},
    };
    for (const auto& c : cases) {
        const auto written = nrbf::write(c.root);
        EXPECT_FALSE(written.ok()) << c.name;
        EXPECT_NE(written.error.find(c.expected), std::string::npos) << c.name << ": " << written.error;
    }
}

TEST(NrbfValue, GettersNameWhatTheyFound) {
    const auto save = ClassBuilder("Save", kGameLibrary).addString("money", "12").addInt32("currLevel", 3).build();
    EXPECT_EQ(save->getInt32("currLevel"), 3);
    // money is the text 12. The getter does not convert it to a number but throws, and FAIL is
    // reached only when nothing was thrown.
    try {
        (void)save->getInt32("money");
        FAIL() << "no error";
    } catch (const nrbf::ValueError& error) {
        EXPECT_STREQ(error.what(), "Save.money: expected Int32, found String");
    }
    try {
        (void)save->member("nothing");
        FAIL() << "no error";
    } catch (const nrbf::ValueError& error) {
        EXPECT_STREQ(error.what(), "Save has no member 'nothing'");
    }
    // Null passes as a missing string or class, while a value of another type, such as the number
    // 1 read as an array, throws.
    EXPECT_EQ(Value().asOptionalString(), std::nullopt);
    EXPECT_EQ(Value().asClass(), nullptr);
    EXPECT_THROW((void)Value(1).asArray(), nrbf::ValueError);
}

} // namespace

namespace {

TEST(NrbfValue, ComparingAHeavilySharedGraphStaysCheap) {
    // Sixty levels, each holding the next level twice: 2^60 paths, 60 objects.
    nrbf::ArrayPtr level = nrbf::ArrayObject::objects({});
    // Built separately, so comparing the two roots cannot succeed just because they are the same
    // object.
    nrbf::ArrayPtr copy = nrbf::ArrayObject::objects({});
    for (int i = 0; i < 60; ++i) {
        level = nrbf::ArrayObject::objects({nrbf::Value(level), nrbf::Value(level)});
        copy = nrbf::ArrayObject::objects({nrbf::Value(copy), nrbf::Value(copy)});
    }
    // This finishes only if equals does not walk a shared pair again for each path that leads to
    // it.
    EXPECT_TRUE(nrbf::Value(level).equals(nrbf::Value(copy)));
    const auto written = nrbf::write(nrbf::Value(level));
    ASSERT_TRUE(written.ok());
    const auto read = nrbf::read(written.bytes, {});
    ASSERT_TRUE(read.ok()) << read.error;
    // The reread graph must have kept its sharing too, or reading it would have unfolded the 2^60
    // paths.
    EXPECT_TRUE(read.root.equals(nrbf::Value(level)));
}

} // namespace
