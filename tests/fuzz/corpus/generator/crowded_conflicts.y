/* Found by fuzz_generator: with -e, dozens of rules reduce on one token
   in many states, which took over 30 s under the sanitizers while each
   reduction had a search of its own. */
%token X Y
%%
a : b c d  | aX ;
b :a   | aX ;
b :a :  ;
b :a : b c d  | X ;
b :a : b c d  | X ;
d : b c |   c d  | aX ;
b :a   | aX ;
b :a :  ;
b :a : b c d  | X ;
d : b c |  || b Y  ;
b :a : b c d  | X ;
d : b c |  | aX ;
b :a : b c d  | aX : b c d  | aX ;
b : | b Y  ;
b :a || b Y  ;
b :a : b c d  | X ;
d : b c |  | aX ;
b :a : b c d  | aX : b c d  | aX ;
b : | b Y  ;
b :a : b c d : b c |  || b Y  ;
b :a : b c d  | X ;
d : b c |  | aX ;
b :a : b c d  | aX : b c d  | aX ;
b : | b Y  ;
b :a || b Y  ;
b :a : b c d  | X ;
d : b c |  | aX ;
b :a : b c d  | aX : b c d  | aX ;
b : | b Y  ;
b :a : b c d   b c d  | aX : b c d  | aX ;
b : | b Y  ;
b :a : b c d  | X ;
d : b c | 
d : b c |   c : b c d  | aX : b c d  | aX ;
b : |  Y  c d  | X b c d  ;
