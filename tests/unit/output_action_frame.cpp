// The framing text of the action switch and of the guard function.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "driver/files.h"
#include "output/parser_file.h"
#include "support/cli_run.h"

namespace {

// Checks the text written before and after the actions, in normal and in semantic-parser mode. The
// functions under test write to the global streams action_output and guard_output and take the
// include name from attrs_file_name, so the fixture points these at two temporary files and a
// fixed name before each test and resets them afterwards. A test calls the prologue, then the
// epilogue, and compares both streams whole.
class ActionFrame : public ::testing::Test {
protected:
    void SetUp() override {
        action_output = tmpfile();
        guard_output = tmpfile();
        attrs_file_name = name;
    }
    void TearDown() override {
        fclose(action_output);
        fclose(guard_output);
        action_output = guard_output = nullptr;
        attrs_file_name = nullptr;
    }
    // Eight characters and the closing null fill the array. attrs_file_name points into it, so it
    // must live as long as the fixture.
    char name[9] = "calc.sth";
};

TEST_F(ActionFrame, NormalModeFramesOneSwitchOnYyn) {
    Grammar grammar;
    write_action_prologue(grammar);
    fputs("\ncase 1:\n{ x(); }\nbreak;", action_output);
    write_action_epilogue(grammar);
    EXPECT_EQ(test_support::stream_contents(action_output),
              "\n  switch (yyn) {\n\ncase 1:\n{ x(); }\nbreak;\n}\n");
    EXPECT_EQ(test_support::stream_contents(guard_output), "");
}

TEST_F(ActionFrame, SemanticModeFramesActionAndGuardFunctions) {
    Grammar grammar;
    grammar.semantic_parser_flag = 1;
    write_action_prologue(grammar);
    write_action_epilogue(grammar);
    EXPECT_EQ(test_support::stream_contents(action_output),
              "\n#include \"calc.sth\"\nextern YYSTYPE yyval;\n"
              "extern int yychar;yyaction(n, yyvsp, yylsp)\n"
              "register int n;\nregister YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n"
              "{\n  switch (n)\n{\n    }\n}\n");
    EXPECT_EQ(test_support::stream_contents(guard_output),
              "\n#include \"calc.sth\"\nextern int yyerror;\nextern int yycost;\n"
              "extern char * yymsg;\nextern YYSTYPE yyval;\n\n"
              "yyguard(n, yyvsp, yylsp)\nregister int n;\n"
              "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
              "  yyerror = 0;\nyycost = 0;\n  yymsg = 0;\nswitch (n)\n    {"
              "\n    }\n}\n");
}

}  // namespace
