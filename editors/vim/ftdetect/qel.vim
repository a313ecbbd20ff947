" Files ending in .qel are qel programs.
au BufRead,BufNewFile *.qel setfiletype qel
