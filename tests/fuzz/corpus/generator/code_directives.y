%code top { /* top */ }
%code requires { struct ctx { int n; }; }
%code provides { void yyerror(struct ctx *, const char *); }
%code { static int seen; }
%union { char *s; int n; }
%parse-param { struct ctx *ctx }
%lex_param { struct ctx *ctx }
%locations
%token <s> WORD
%token <n> NUM
%type <s> item
%destructor { free($$); (void) @$; } <s>
%destructor { ctx->n += $$; } NUM
%destructor { seen++; } <>
%initial-action { @$.first_line = 1; $<n>$ = 0; }
%%
list	: /* empty */
	| list item ';'		{ free($2); @$ = @2; }
	| list error ';'
	;
item	: WORD
	| NUM			{ $$ = 0; }
	| '(' item ')'		{ $$ = $2; }
	;
