%token X Y
%%
a : b c d | a X ;
b : | b Y ;
c : | X ;
d : b c | ;
