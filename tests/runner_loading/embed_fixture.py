# Awkward bytes for the embedding test: quotes """ ''', a raw-string end )" and )orlix",
# backslashes \ \x41 \\, a question mark pair ??= , tabs	, non-ASCII é€, a CR
value = "\x00"  # no newline at the end