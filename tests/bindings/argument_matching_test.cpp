// The argument matcher shared by every method with parameters, run on the
// Controller's own signatures; a matched call gives back its arguments in
// parameter order (None where omitted).

#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

// Checks how a call's positional and keyword arguments are bound to a method's parameters, without
// running the method itself. matching() turns a method name and argument text into a call on
// `probe.matcher`, kCases pairs each call with the tuple or TypeError it must give, and the macro
// at the end registers the table. The values come back unconverted, which is why plain integers
// can stand for directions and positions here.
Scene plain() { return standard_scene(); }

// `call` is pasted between the parentheses as Python source, so it may be empty or mix positional
// and keyword arguments. For example, "move" with "dir=1" becomes probe.matcher('move')(dir=1).
SnippetCase matching(std::string name, std::string method, std::string call, Expect expect) {
  return {std::move(name), plain, "probe.matcher('" + method + "')(" + call + ")", std::move(expect)};
}

// The message texts are compared word for word, so their grammar matters. "missing" uses the
// singular for one parameter, while "takes 1 positional arguments" stays plural. Two missing names
// are joined by "and"; three or more take commas as well, with one before the "and". A method with
// optional parameters reports a range: build() needs two and accepts three, so four arguments give
// "from 2 to 3".
const std::vector<SnippetCase> kCases = {
    matching("MissingOne", "move", "",
             raises("TypeError", "Controller.move() missing 1 required positional argument: 'direction'")),
    matching("MissingTwo", "build", "",
             raises("TypeError",
                    "Controller.build() missing 2 required positional arguments: 'entity_type' and 'position'")),
    matching("MissingFive", "draw_indicator_line", "",
             raises("TypeError", "Controller.draw_indicator_line() missing 5 required positional arguments: "
                                 "'pos_a', 'pos_b', 'r', 'g', and 'b'")),
    matching("MissingThreeAfterKeyword", "draw_indicator_dot", "r=1",
             raises("TypeError", "Controller.draw_indicator_dot() missing 3 required positional arguments: "
                                 "'pos', 'g', and 'b'")),
    matching("TooManyForOne", "move", "1, 2",
             raises("TypeError", "Controller.move() takes 1 positional arguments but 2 were given")),
    matching("TooManyForTwo", "can_build_conveyor", "1, 2, 3",
             raises("TypeError", "Controller.can_build_conveyor() takes 2 positional arguments but 3 were given")),
    matching("TooManyWithOptional", "get_team", "1, 2",
             raises("TypeError", "Controller.get_team() takes from 0 to 1 positional arguments but 2 were given")),
    matching("TooManyWithOptionalLast", "build", "1, 2, 3, 4",
             raises("TypeError", "Controller.build() takes from 2 to 3 positional arguments but 4 were given")),
    matching("UnexpectedKeyword", "move", "dir=1",
             raises("TypeError", "Controller.move() got an unexpected keyword argument 'dir'")),
    matching("MultipleValues", "move", "1, direction=2",
             raises("TypeError", "Controller.move() got multiple values for argument 'direction'")),
    // Several faults at once: too many positional first, then the first
    // faulty keyword in the order given, then missing parameters.
    matching("TooManyBeforeKeywords", "move", "1, 2, dir=3",
             raises("TypeError", "Controller.move() takes 1 positional arguments but 2 were given")),
    matching("FirstFaultyKeywordInOrder", "draw_indicator_dot", "1, q=2, pos=3",
             raises("TypeError", "Controller.draw_indicator_dot() got an unexpected keyword argument 'q'")),
    matching("RepeatedBeforeUnknown", "draw_indicator_dot", "1, pos=3, q=2",
             raises("TypeError", "Controller.draw_indicator_dot() got multiple values for argument 'pos'")),
    matching("KeywordFaultBeforeMissing", "build", "x=1",
             raises("TypeError", "Controller.build() got an unexpected keyword argument 'x'")),
    // A keyword that is no UTF-8 text names no parameter either.
    {"UnencodableKeyword", plain,
     "try:\n    probe.matcher('move')(**{'\\udc80': 1})\nexcept TypeError as e:\n"
     "    result = str(e).encode('ascii', 'replace')",
     value(R"(b"Controller.move() got an unexpected keyword argument '?'")")},
    matching("PositionalAndKeyword", "build", "1, position=2", value("(1, 2, None)")),
    matching("KeywordsInAnyOrder", "place_marker", "value=5, position=(1, 2)", value("((1, 2), 5)")),
    matching("OptionalOmittedNoneOrKeyword", "get_team", "", value("(None,)")),
    matching("OptionalAsKeywordNone", "get_team", "id=None", value("(None,)")),
    matching("AllFive", "draw_indicator_line", "1, 2, 3, b=6, g=5", value("(1, 2, 3, 5, 6)")),
};
// Every row runs in the main interpreter and in a sub-interpreter, so an expected text has to hold
// in both.
ORLIX_SNIPPET_CASES(ArgumentMatching, kCases);

}  // namespace
}  // namespace orlix::testing::py
