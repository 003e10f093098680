// The framing text of the action switch and of the guard function.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "reader/action_copier.h"
#include "support/cli_run.h"
#include "support/scratch_files.h"

namespace {

// Checks the fixed text that write_action_prologue and write_action_epilogue put around the action
// arms. The prologue has to run first, then the arms go to the same action stream, then the
// epilogue closes what was opened. With semantic_parser_flag set, a guard function is framed as
// well, in a stream of its own.
class ActionFrame : public ::testing::Test {
protected:
    void SetUp() override {
        files.action_output = test_support::ScratchFiles::scratch();
        files.guard_output = test_support::ScratchFiles::scratch();
        files.attrs_file_name = "calc.sth";
    }
    test_support::ScratchFiles files;
    // Built from files, so it must stay declared after it: members are initialized in declaration
    // order.
    ReaderState reader{files, "calc.y"};
};

TEST_F(ActionFrame, NormalModeFramesOneSwitchOnYyn) {
    write_action_prologue(reader);
    // Stands for a copied arm; it ends without a newline because the epilogue starts with one.
    fputs("\ncase 1:\n{ x(); }\nbreak;", files.action_output);
    write_action_epilogue(reader);
    EXPECT_EQ(test_support::stream_contents(files.action_output),
              "\n  switch (yyn) {\n\ncase 1:\n{ x(); }\nbreak;\n}\n");
    EXPECT_EQ(test_support::stream_contents(files.guard_output), "");
}

TEST_F(ActionFrame, SemanticModeFramesActionAndGuardFunctions) {
    // Set before the prologue, whose output already depends on the mode.
    reader.grammar.semantic_parser_flag = true;
    write_action_prologue(reader);
    write_action_epilogue(reader);
    EXPECT_EQ(test_support::stream_contents(files.action_output),
              "\n#include \"calc.sth\"\nextern YYSTYPE yyval;\n"
              "extern int yychar;yyaction(n, yyvsp, yylsp)\n"
              "register int n;\nregister YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n"
              "{\n  switch (n)\n{\n    }\n}\n");
    EXPECT_EQ(test_support::stream_contents(files.guard_output),
              "\n#include \"calc.sth\"\nextern int yyerror;\nextern int yycost;\n"
              "extern char * yymsg;\nextern YYSTYPE yyval;\n\n"
              "yyguard(n, yyvsp, yylsp)\nregister int n;\n"
              "register YYSTYPE *yyvsp;\nregister YYLTYPE *yylsp;\n{\n"
              "  yyerror = 0;\nyycost = 0;\n  yymsg = 0;\nswitch (n)\n    {"
              "\n    }\n}\n");
}

}  // namespace
