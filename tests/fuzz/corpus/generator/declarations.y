%{
#include <stdio.h>
%}
%union { int n; char *s; }
%token <n> NUM 300
%token <s> NAME
%token ARROW "->"
%type <n> expr list
%left '+' '-'
%right '^'
%nonassoc '<'
%start list
%%
list : /* empty */ { $$ = 0; }
     | list expr ';' { $$ = $1 + $2; }
     | list error ';' { yyerrok; }
     ;
expr : NUM
     | NAME { $$ = 0; }
     | expr '+' expr { $$ = $1 + $3; }
     | expr '-' expr { $$ = $1 - $3; }
     | expr '^' expr %prec '^' { $$ = $1; }
     | expr '<' expr { $$ = $1 < $3; }
     | '(' { printf("open\n"); } expr ')' { $$ = $3; @$ = @1; }
     | expr ARROW NAME { $<n>$ = $1; }
     ;
%%
int yylex(void) { return 0; }
