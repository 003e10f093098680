%semantic_parser
%pure_parser
%union { int v; }
%token <v> A B
%type <v> s t
%%
s : t %guard yyerror = $1 < 0, yymsg = "negative" { $$ = $1; }
  | s ',' t %guard yycost = 1;
  ;
t : A | B { $$ = -$1; } | '[' s ']' { $$ = $2; } ;
