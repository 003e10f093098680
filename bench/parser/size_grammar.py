#!/usr/bin/env python3
"""Writes a grammar of K languages side by side, for the size and compile
time of the direct parser against the table parser: each language has its
own tokens, a leading keyword, statements (assignment, print, if, while,
blocks), expressions over twelve left-associative operator levels and a
unary minus, an action on most rules and an error rule.  About 60 states a
language: K = 6 gives about 350, K = 15 about 900.
Usage: size_grammar.py K > grammar.y
"""
import sys


def language(i):
    lines = []
    lines.append(f"s{i}\t: list{i} ;")
    lines.append(f"list{i}\t: | list{i} st{i} {{ $$ = $1 + $2; }} ;")
    lines.append(f"st{i}\t: ID{i} '=' e{i} ';' {{ $$ = $3; }}\n"
                 f"\t| PRINT{i} e{i} ';' {{ $$ = 3 * $2; }}\n"
                 f"\t| IF{i} '(' e{i} ')' st{i} {{ $$ = $3 + $5; }}\n"
                 f"\t| WHILE{i} '(' e{i} ')' st{i} {{ $$ = $3 * $5; }}\n"
                 f"\t| '{{' list{i} '}}' {{ $$ = $2; }}\n"
                 f"\t| error ';' {{ $$ = 0; }} ;")
    alternatives = [f"e{i} OP{i}_{level} e{i} {{ $$ = $1 * {level + 2} + $3; }}" for level in range(12)]
    alternatives += [f"'-' e{i} %prec UMINUS {{ $$ = -$2; }}", f"'(' e{i} ')' {{ $$ = $2; }}",
                     f"NUM{i}", f"ID{i} {{ $$ = $1 + 1; }}"]
    lines.append(f"e{i}\t: " + "\n\t| ".join(alternatives) + " ;")
    return lines


def main():
    k = int(sys.argv[1])
    out = ["%{", "void yyerror(const char *);", "%}"]
    for i in range(k):
        out.append(f"%token K{i} NUM{i} ID{i} PRINT{i} IF{i} WHILE{i}")
    for level in range(12):
        out.append("%left " + " ".join(f"OP{i}_{level}" for i in range(k)))
    out.append("%right UMINUS")
    out.append("%%")
    out.append("program\t: " + "\n\t| ".join(f"K{i} s{i} {{ $$ = $2; }}" for i in range(k)) + " ;")
    for i in range(k):
        out.extend(language(i))
    out.append("%%")
    print("\n".join(out))


if __name__ == "__main__":
    main()
