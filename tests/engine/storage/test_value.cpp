/*
 * Pins down how a Value converts between scalar types, stops at the ends of int and holds
 * containers. A table of inputs is read through five scalar getters, numbers too large for int are
 * checked at both ends, and nested maps are copied, walked in key order and assigned from inside
 * themselves. The tests share no state, so they can run alone or in another order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/storage/Value.h"

using namespace eng;

TEST(Value, ConversionsBetweenScalarTypes) {
    // One Value and what the five getters must return for it. Text has the least obvious rules:
    // "true" is 0 as a number but true as a bool, and "" is true while a default Value is false.
    struct Case {
        Value v;
        int i;
        float f;
        double d;
        bool b;
        const char* s;
    };
    const Case cases[] = {
        {Value(7), 7, 7.0f, 7.0, true, "7"},
        {Value(0), 0, 0.0f, 0.0, false, "0"},
        {Value(-3), -3, -3.0f, -3.0, true, "-3"},
        {Value(2.75f), 2, 2.75f, 2.75, true, "2.75"},
        {Value(-2.75), -2, -2.75f, -2.75, true, "-2.75"},
        {Value(0.1), 0, 0.1f, 0.1, true, "0.1"},
        {Value(true), 1, 1.0f, 1.0, true, "true"},
        {Value(false), 0, 0.0f, 0.0, false, "false"},
        {Value("12"), 12, 12.0f, 12.0, true, "12"},
        {Value("3.5"), 3, 3.5f, 3.5, true, "3.5"},
        {Value("0"), 0, 0.0f, 0.0, false, "0"},
        {Value("false"), 0, 0.0f, 0.0, false, "false"},
        {Value("true"), 0, 0.0f, 0.0, true, "true"},
        {Value("no"), 0, 0.0f, 0.0, true, "no"},
        {Value(""), 0, 0.0f, 0.0, true, ""},
        {Value(), 0, 0.0f, 0.0, false, ""},
        {Value(ValueMap{{"a", Value(1)}}), 0, 0.0f, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v.getDescription());
        EXPECT_EQ(c.v.asInt(), c.i);
        EXPECT_EQ(c.v.asFloat(), c.f);
        EXPECT_EQ(c.v.asDouble(), c.d);
        EXPECT_EQ(c.v.asBool(), c.b);
        EXPECT_EQ(c.v.asString(), c.s);
    }
}

TEST(Value, NumbersBeyondIntStopAtItsEnds) {
    // Once 4294967301 read as 5 and "99999999999" as 1215752191.
    for (const Value& v : {Value(4294967301LL), Value("99999999999"), Value(1e300)})
        EXPECT_EQ(v.asInt(), 2147483647) << v.getDescription();
    for (const Value& v : {Value(-4294967301LL), Value("-99999999999"), Value(-1e300)})
        EXPECT_EQ(v.asInt(), -2147483647 - 1) << v.getDescription();
    // The two ends themselves must come through unchanged, so the limit may not cut in one number
    // early.
    EXPECT_EQ(Value(2147483647LL).asInt(), 2147483647);
    EXPECT_EQ(Value(-2147483648LL).asInt(), -2147483647 - 1);
}

TEST(Value, ContainersCopyDeeplyAndIterateSorted) {
    ValueMap m{{"zeta", Value(1)}, {"alpha", Value(2)}, {"mid", Value(ValueVector{Value(1), Value("x")})}};
    Value v(m);
    Value copy = v;
    // Writes through the reference into the copy's own map; if both values shared one map, v would
    // read 99 below.
    copy.asValueMap()["alpha"] = Value(99);
    EXPECT_EQ(v.asValueMap().at("alpha").asInt(), 2);
    EXPECT_EQ(copy.asValueMap().at("alpha").asInt(), 99);

    std::vector<std::string> keys;
    for (const auto& [k, _] : v.asValueMap()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"alpha", "mid", "zeta"}));
    EXPECT_THROW(v.asValueMap().at("missing"), std::out_of_range);

    // A non-container reads as an empty container.
    EXPECT_TRUE(Value(5).asValueVector().empty());
    EXPECT_TRUE(Value("s").asValueMap().empty());

    // Assigning a value from inside itself must not read freed memory.
    Value nested(ValueMap{{"inner", Value(ValueMap{{"k", Value("deep")}})}});
    nested = nested.asValueMap().at("inner");
    EXPECT_EQ(nested.asValueMap().at("k").asString(), "deep");
}
