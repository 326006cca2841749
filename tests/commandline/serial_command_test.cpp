
TEST(SerialOptions, ReadIntoTheRunAsTypedWithItsFormatsInBig5) {
    const LabelsOptions o = ParseLabelsOptions(
        {"--serial", "批-##", "--from", "+5", "--count", "3", "--step", "-2", "--describe", "箱 #", "--basic"});
    ASSERT_TRUE(o.serial);
    EXPECT_TRUE(o.operand.empty());
    EXPECT_EQ(o.serial->start, 5);
    EXPECT_EQ(o.serial->count, 3);
    EXPECT_FALSE(o.serial->end);
    EXPECT_EQ(o.serial->step, -2);
    const SerialRun run(*o.serial, Edition::FullAscii, 10);
    EXPECT_EQ(run.First(), Utf8ToBig5("批-05;箱 5"));
    EXPECT_EQ(run.Last(), Utf8ToBig5("批-01;箱 1"));
    // Without --serial there is no run, and --from alone is bad usage.
    EXPECT_FALSE(ParseLabelsOptions({"list.txt"}).serial);
    EXPECT_THROW(ParseLabelsOptions({"--from", "1", "list.txt"}), UsageError);
}
