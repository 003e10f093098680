%token NUM
%%
line : NUM ;
