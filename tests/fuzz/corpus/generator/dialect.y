%{
#include <stdio.h>
%}
// directives that other parser generators read
%expect 3
%expect-rr 0
%define api.pure full
%define parse.error verbose
%name-prefix "calc_"
%debug
%token-table
%ident "dialect"
%token NUM
%token ADD "+" MUL "*"
%left "+"
%type <n> e
%union { int n; }
%%
s : e { } ; ;
e : e "+" e { $$ = $1 + $3; }
  | e MUL e { $$ = $1 * $3; }
  | '\x28' e '\x29' { $$ = $2; }
  | NUM { $$ = 1; }
  ;
%{
#define UNUSED_MACRO 1
%}
%type <n> e
%%
