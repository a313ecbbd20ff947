" Vim syntax file for qel programs (*.qel). Install: copy editors/vim/ into ~/.vim/,
" or `set runtimepath+=/path/to/editors/vim`. Later items win where two match at one place.
if exists("b:current_syntax")
  finish
endif

syn match qelName       /[a-z_]\+/
syn match qelCombinator /[A-Z]/
syn match qelByte       /[\x01-\x08\x0b-\x1f\x7f-\xff]/
syn match qelNumber     /[0-9]\+/
syn match qelOperator   /[-+*\/%^=<>#&|?@:;.'~!$`"]/
syn match qelComma      /,/
syn match qelParens     /[()]/
syn match qelLambda     /\\/
syn match qelWing       /[{}]/
" Builtins, as a whole word of lower-case letters and "_".
syn match qelBuiltin    /[a-z_]\@<!\%(econnaborted\|freeaddrinfo\|gai_strerror\|closesocket\|ewouldblock\|getaddrinfo\|
      \ gethostname\|getnameinfo\|getpeername\|sock_stream\|strncasecmp\|ai_passive\|eopnotsupp\|
      \ setsockopt\|strcasecmp\|af_unspec\|eoverflow\|inet_ntop\|inet_pton\|localtime\|nextafter\|
      \ addrinfo\|clearerr\|closedir\|difftime\|enotsock\|rand_max\|recvfrom\|shutdown\|strerror\|
      \ strftime\|strtok_r\|asctime\|connect\|fgetpos\|fsetpos\|getchar\|isalnum\|isalpha\|
      \ isascii\|isblank\|isdigit\|isgraph\|islower\|isprint\|ispunct\|isspace\|isupper\|memmove\|
      \ opendir\|putchar\|readdir\|realloc\|strncat\|strncmp\|strncpy\|strnlen\|strpbrk\|strrchr\|
      \ strtoul\|tmpfile\|toascii\|tolower\|toupper\|accept\|assert\|calloc\|dirent\|eacces\|
      \ efault\|einval\|emfile\|enfile\|enodev\|enomem\|fclose\|fd_set\|fdopen\|ferror\|fflush\|
      \ fileno\|fwrite\|getenv\|gmtime\|listen\|malloc\|memchr\|memcmp\|memcpy\|memset\|mktime\|
      \ perror\|remove\|rename\|rewind\|sendto\|setbuf\|socket\|stderr\|stdout\|strcat\|strchr\|
      \ strcmp\|strcpy\|strdup\|strlen\|strspn\|strstr\|strtod\|strtok\|strtol\|system\|time_t\|
      \ tmpnam\|ungetc\|abort\|bzero\|close\|ctime\|ebadf\|eintr\|enxio\|errno\|fgetc\|fgets\|
      \ floor\|fopen\|fputc\|fputs\|fread\|frexp\|fseek\|ftell\|htonl\|htons\|hypot\|ldexp\|
      \ ntohl\|ntohs\|raise\|srand\|write\|acos\|asin\|atan\|atof\|atoi\|atol\|bind\|buck\|cats\|
      \ ceil\|cent\|copy\|cork\|cosh\|dash\|diff\|erfc\|exit\|fabs\|feof\|flip\|fmod\|free\|getc\|
      \ gets\|gett\|getu\|getv\|getw\|getx\|gety\|getz\|gteq\|init\|into\|labs\|leaf\|leak\|left\|
      \ less\|look\|lord\|lots\|modf\|mult\|over\|plus\|powa\|putc\|puts\|rand\|rank\|raws\|read\|
      \ real\|recv\|rght\|rows\|same\|send\|sett\|setu\|setw\|setx\|sinh\|sqrt\|tail\|tanh\|tern\|
      \ time\|type\|wave\|abs\|cos\|dir\|eio\|erf\|exp\|log\|pow\|sin\|tan\)[a-z_]\@!/
" The binder of a lambda and of a wing (strict local binding).
syn match qelParameter  /[a-z_]\+\ze\\/
syn match qelWingName   /[a-z_]\+\ze{/
" A text literal: brackets nest inside it, nothing else counts there.
syn region qelText      start=/\[/ end=/\]/ contains=qelText
" The name a definition introduces, at the start of a line or after a comma:
" a word, one upper-case letter, an operator in brackets, or one byte of 128 up.
syn match qelDefinition /\%(^\|,\@<=\)\%([a-z_]\+\|[A-Z]\|\[[^\]]\]\|[\x80-\xff]\)\ze\%(()\)\=\\/

hi def link qelName       Identifier
hi def link qelCombinator Type
hi def link qelByte       Special
hi def link qelNumber     Number
hi def link qelOperator   Operator
hi def link qelComma      Delimiter
hi def link qelParens     Delimiter
hi def link qelLambda     Keyword
hi def link qelWing       Keyword
hi def link qelBuiltin    Function
hi def link qelParameter  Identifier
hi def link qelWingName   Identifier
hi def link qelText       String
hi def link qelDefinition Function

let b:current_syntax = "qel"
