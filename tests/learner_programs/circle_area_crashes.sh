#!/bin/sh
# circle_area that crashes once it has its radius.
printf '@PROMPT_1@'
read -r _
kill -s SEGV $$
