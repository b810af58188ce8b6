// SlotValues: which JSON values a slot field accepts, and that anything else breaks the file.
#include "persistence/SlotValues.h"

#include <gtest/gtest.h>

using nlohmann::json;

// Each case parses a JSON literal and hands it to the converter named by field. It then checks the
// Broken flag and, only for accepted values, the converted result.
TEST(SlotValuesTest, NumbersConvertToTheFieldOrBreakTheFile) {
    struct Case {
        const char* value;
        const char* field;
        // One wide type holds every field's result, so a single comparison serves all five
        // converters.
        long double expected;  // when accepted
        bool broken;
    };
    // Ids keep the low 8 bits, so 300 gives 300 − 256 = 44, and both −1 and 2^64−1 give 255. 2.5
    // is cut to 2.
    const Case cases[] = {
        {"12", "int", 12, false},
        {"-7.9", "int", -7, false},                         // floats are cut towards zero
        {"2147483648", "int", 0, true},                     // past int32
        {"true", "int", 0, true},
        {"\"3\"", "int", 0, true},
        {"18446744073709551615", "u64", 18446744073709551615.0L, false},
        {"-1", "u64", 0, true},
        {"4294967295", "u32", 4294967295.0L, false},
        {"4294967296", "u32", 0, true},
        {"300", "id", 44, false},                           // ids keep their low 8 bits
        {"-1", "id", 255, false},
        {"18446744073709551615", "id", 255, false},
        {"2.5", "id", 2, false},
        {"null", "id", 0, true},
        {"0.018", "float", 0.018f, false},
        {"1e39", "float", 0, true},                         // past a float
        {"false", "float", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        const json value = json::parse(c.value);
        // Broken reports on this instance only, so each case gets a new one.
        SlotValues values;
        long double got = 0;
        const std::string field = c.field;
        if (field == "int") got = values.AsInt(value, 0);
        else if (field == "u64") got = static_cast<long double>(values.AsUint64(value, 0));
        else if (field == "u32") got = values.AsUint32(value, 0);
        else if (field == "id") got = values.AsId(value, 0);
        else got = values.AsFloat(value, 0.0f);
        // The flag must match exactly: an accepted value must not set it.
        EXPECT_EQ(values.Broken(), c.broken);
        if (!c.broken) {
            // The float case compares 0.018f widened with AsFloat's float result widened, so the
            // two are equal exactly; comparing against 0.018L would fail.
            EXPECT_EQ(got, c.expected);
        }
    }
}

// A missing key gives the default without setting Broken, and the first instance stays unbroken
// across all six calls.
TEST(SlotValuesTest, KeysTakeTheirDefaultWhenMissingAndBreakOnTheWrongShape) {
    SlotValues values;
    const json object = json::parse(R"({"name": "Hollow", "flag": true, "list": [1]})");
    EXPECT_EQ(values.String(object, "name", "x"), "Hollow");
    EXPECT_EQ(values.String(object, "absent", "x"), "x");
    EXPECT_TRUE(values.Bool(object, "flag", false));
    EXPECT_EQ(values.Array(object, "list").size(), 1u);
    EXPECT_TRUE(values.Array(object, "absent").empty());
    EXPECT_FALSE(values.Broken());

    SlotValues notAnArray;
    // "name" holds a string, so Array gives an empty result and sets this instance's flag.
    EXPECT_TRUE(notAnArray.Array(object, "name").empty());
    EXPECT_TRUE(notAnArray.Broken());

    SlotValues notAnObject;
    // Reading a key out of an array rather than an object returns the default 5 and sets the flag.
    EXPECT_EQ(notAnObject.Int(json::array(), "x", 5), 5);
    EXPECT_TRUE(notAnObject.Broken());
}
