/* The sums of ../grammars/sum.y in C++, scanner included: one sum of
   numbers a line. */

%{
#include <cctype>
#include <iostream>

void yyerror(const char *message);
%}

%token NUM

%%

lines	: /* empty */
	| lines line
	;

line	: sum '\n'		{ std::cout << $1 << '\n'; }
	| error '\n'
	;

sum	: NUM
	| sum '+' NUM		{ $$ = $1 + $3; }
	;

%%

int yylex(void)
{
  int c;

  do
    c = std::cin.get();
  while (c == ' ');
  if (c == std::char_traits<char>::eof())
    return 0;
  if (!std::isdigit(c))
    return c;
  yylval = c - '0';
  while (std::isdigit(std::cin.peek()))
    yylval = yylval * 10 + (std::cin.get() - '0');
  return NUM;
}

void yyerror(const char *message)
{
  std::cout << message << '\n';
}

int main()
{
  return yyparse();
}
