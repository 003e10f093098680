// A pure parser keeps its whole state in yyparse's frame, apart from facts
// about its tables that the first call works out and every later call
// shares.  Threads that make their first calls at the same moment must each
// parse right, without a data race: the program is built with
// ThreadSanitizer, which reports any race it sees and then exits with 66.
#include "parsers/parser_harness.h"

namespace {

using namespace parser_test;

// Eight threads wait at a barrier and then each parses its own text a
// hundred times.  Thread k parses "k*(k+1)-k" (or, for odd k, the same with
// a bad token in it, which error recovery skips) and keeps the value, the
// result of yyparse and its syntax error count in thread-local storage;
// main prints them after every thread is done.
const char *const kThreadedGrammar = R"(%pure_parser
%{
#include <pthread.h>
#include <stdio.h>
#include <string.h>

void yyerror(const char *);

static _Thread_local const char *text;
static _Thread_local int position;
static _Thread_local int value;
static _Thread_local int errors;
%}
%token NUM
%left '+' '-'
%left '*'
%%
top	: expr			{ value = $1; }
	;
expr	: expr '+' expr		{ $$ = $1 + $3; }
	| expr '-' expr		{ $$ = $1 - $3; }
	| expr '*' expr		{ $$ = $1 * $3; }
	| '(' expr ')'		{ $$ = $2; }
	| '(' error ')'		{ $$ = 1000; }
	| NUM
	;
%%
int yylex(YYSTYPE *lvalp, YYLTYPE *llocp)
{
  int c = (unsigned char) text[position];
  llocp->first_line = llocp->last_line = 1;
  llocp->first_column = llocp->last_column = position + 1;
  if (c == 0)
    return 0;
  position++;
  if (c >= '0' && c <= '9')
    {
      *lvalp = c - '0';
      return NUM;
    }
  return c;
}

void yyerror(const char *message)
{
  (void) message;
  errors++;
}

struct job
{
  char text[32];
  int value;
  int result;
  int errors;
};

static pthread_barrier_t start;

static void *parse_often(void *argument)
{
  struct job *job = (struct job *) argument;
  int round;
  text = job->text;
  pthread_barrier_wait(&start);
  for (round = 0; round < 100; round++)
    {
      position = 0;
      value = -1;
      job->result = yyparse();
    }
  job->value = value;
  job->errors = errors;
  return 0;
}

int main(void)
{
  enum { THREADS = 8 };
  pthread_t threads[THREADS];
  struct job jobs[THREADS];
  int k;
  pthread_barrier_init(&start, 0, THREADS);
  for (k = 0; k < THREADS; k++)
    {
      if (k % 2)
        sprintf(jobs[k].text, "%d*(%d+)-%d", k, k + 1, k);
      else
        sprintf(jobs[k].text, "%d*(%d+1)-%d", k, k, k);
      pthread_create(&threads[k], 0, parse_often, &jobs[k]);
    }
  for (k = 0; k < THREADS; k++)
    pthread_join(threads[k], 0);
  for (k = 0; k < THREADS; k++)
    printf("%s = %d, result %d, errors %d\n", jobs[k].text, jobs[k].value, jobs[k].result, jobs[k].errors);
  return 0;
}
)";

TEST(Threads, PureParsersMakeTheirFirstCallsInSeveralThreadsAtOnce) {
    TempDir dir;
    dir.write("g.y", kThreadedGrammar);
    RunResult generated = test_support::run_murla(dir.path(), {"g.y"});
    ASSERT_EQ(generated.exit_code, 0) << generated.err;

    // With and without the verbose messages, whose check reads the tables
    // while the reductions are tried.
    for (const char *defines : {"", "-DYYERROR_VERBOSE=1"}) {
        SCOPED_TRACE(defines);
        RunResult built = compile(dir, MURLA_C_COMPILER,
                                  std::string("-std=c11 -Wall -Wextra -Werror -g -O1 -fsanitize=thread -pthread -D_POSIX_C_SOURCE=200809L ") +
                                      defines + " -x c",
                                  "g.tbc", "threaded");
        ASSERT_EQ(built.exit_code, 0) << built.out;
        RunResult run = test_support::run_shell(dir.path(), "timeout 60 ./threaded 2>&1");
        EXPECT_EQ(run.exit_code, 0) << run.out;
        EXPECT_EQ(run.out,
                  "0*(0+1)-0 = 0, result 0, errors 0\n"
                  "1*(2+)-1 = 999, result 0, errors 100\n"
                  "2*(2+1)-2 = 4, result 0, errors 0\n"
                  "3*(4+)-3 = 2997, result 0, errors 100\n"
                  "4*(4+1)-4 = 16, result 0, errors 0\n"
                  "5*(6+)-5 = 4995, result 0, errors 100\n"
                  "6*(6+1)-6 = 36, result 0, errors 0\n"
                  "7*(8+)-7 = 6993, result 0, errors 100\n");
    }
}

}  // namespace
