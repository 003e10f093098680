%token A
%type <t> a
%%
a : A { $$ = $2; } | a A { @3; } ;
b : 'unterminated
