/*
 * Parses controller JSON into an AnimatorController and answers name and clip lookups on it. parse
 * hands ControllerReader an empty controller to fill, and an error recorded on the way turns the
 * result into nullptr. Sections are read in order of dependence, since states name clips and
 * transitions name states and triggers; these names become the list indices that the animator
 * works with. After a problem, the reader skips the faulty entry or value and carries on, so the
 * controller being filled may have gaps until parse has checked the error count.
 */
#include "kiln/anim/animator_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "kiln/core/field_codec.h"
#include "kiln/core/load_context.h"

namespace kiln {

namespace {

// The keys a track may hold besides "path". A new property also needs its case in readValue and
// Animator::write, and a place in readTrack's error text, which lists these names by hand.
constexpr std::array<std::pair<std::string_view, AnimatedProperty>, 6> kProperties{{
    {"position", AnimatedProperty::Position},
    {"rotation", AnimatedProperty::Rotation},
    {"scale", AnimatedProperty::Scale},
    {"active", AnimatedProperty::Active},
    {"color", AnimatedProperty::Color},
    {"alpha", AnimatedProperty::Alpha},
}};

// Three names give "a, b or c", two give "a or b", and one stands alone.
std::string listOf(std::initializer_list<std::string_view> names) {
    std::string text;
    std::size_t i = 0;
    for (std::string_view name : names) {
        if (i > 0) text += (i + 1 == names.size()) ? " or " : ", ";
        text += name;
        ++i;
    }
    return text;
}

// "1.5", not "1.500000".
std::string number(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Returns the position of the first match, or -1. The readers refuse duplicate names, so at most
// one entry can match.
template <class T>
int indexOf(const std::vector<T>& list, std::string_view name, auto nameOf) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (nameOf(list[i]) == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Turns controller JSON into an AnimatorController, recording every problem at its JSON path.
// Reading goes on after a problem so that one pass reports them all.
class ControllerReader {
public:
    explicit ControllerReader(LoadContext& context) : context_(context) {}

    void read(const Json& json, AnimatorController& out) {
        if (!json.is_object()) return context_.error("expected an object");
        allowOnly(json, {"triggers", "states", "transitions", "clips"});
        readTriggers(json, out);
        readClips(json, out);
        // An earlier fault can cause a second report here: a clip refused for its length is not
        // stored, so a state that names it is told there is no such clip.
        readStates(json, out);
        readTransitions(json, out);
    }

private:
    // Reports every member of `json` not among `allowed`, which is how misspellings show up.
    void allowOnly(const Json& json, std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : json.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) continue;
            // Held in a variable because the path step lasts as long as this object; the error
            // below is then reported at the unknown key itself.
            auto scope = context_.at(key);
            context_.error("unknown key '" + key + "' (expected " + listOf(allowed) + ")");
        }
    }

    // The array at `key`, or nullptr when absent (and not required) or not an array.
    const Json* arrayAt(const Json& json, const char* key, bool required) {
        if (!json.contains(key)) {
            if (required) context_.error(std::string("missing \"") + key + "\"");
            return nullptr;
        }
        const Json& value = json[key];
        if (!value.is_array()) {
            auto scope = context_.at(key);
            context_.error("expected an array");
            return nullptr;
        }
        // Points into the caller's document and is valid only as long as that is.
        return &value;
    }

    // A non-empty string member; reports a missing one when `required`.
    bool stringAt(const Json& json, const char* key, std::string& out, bool required) {
        if (!json.contains(key)) {
            if (required) context_.error(std::string("missing \"") + key + "\"");
            return false;
        }
        // A malformed member also returns false, after its error is recorded, and leaves `out` as
        // it was. A caller that must tell malformed from absent has to ask contains() itself.
        auto scope = context_.at(key);
        if (!json[key].is_string() || json[key].get<std::string>().empty()) {
            context_.error("expected a non-empty string");
            return false;
        }
        out = json[key].get<std::string>();
        return true;
    }

    void readTriggers(const Json& json, AnimatorController& out) {
        const Json* triggers = arrayAt(json, "triggers", false);
        if (!triggers) return;
        auto scope = context_.at("triggers");
        for (std::size_t i = 0; i < triggers->size(); ++i) {
            auto at = context_.at(i);
            const Json& trigger = (*triggers)[i];
            if (!trigger.is_string() || trigger.get<std::string>().empty()) {
                context_.error("expected a non-empty string");
                continue;
            }
            const std::string name = trigger.get<std::string>();
            if (std::find(out.triggers_.begin(), out.triggers_.end(), name) !=
                out.triggers_.end()) {
                context_.error("trigger '" + name + "' is declared twice");
                continue;
            }
            // The position in this list is the trigger's index, both in transitions and in the
            // animator's flags.
            out.triggers_.push_back(name);
        }
    }

    void readClips(const Json& json, AnimatorController& out) {
        const Json* clips = arrayAt(json, "clips", false);
        if (!clips) return;
        auto scope = context_.at("clips");
        for (std::size_t i = 0; i < clips->size(); ++i) {
            auto at = context_.at(i);
            AnimationClip clip;
            if (!readClip((*clips)[i], clip)) continue;
            if (indexOf(out.clips_, clip.name, [](const auto& c) { return c.name; }) >= 0) {
                auto name = context_.at("name");
                context_.error("clip name '" + clip.name + "' is used twice");
                // The first clip keeps the name; the error points at the later one.
                continue;
            }
            out.clips_.push_back(std::move(clip));
        }
    }

    // False when the clip cannot be named or timed; problems inside it are still recorded.
    bool readClip(const Json& json, AnimationClip& clip) {
        if (!json.is_object()) {
            context_.error("expected an object");
            return false;
        }
        allowOnly(json, {"name", "length", "loop", "tracks", "events"});
        // A missing name does not stop the reading: the tracks and events are still checked for
        // their own errors, and the clip is refused only at the end.
        const bool named = stringAt(json, "name", clip.name, true);
        bool timed = false;
        if (!json.contains("length")) {
            context_.error("missing \"length\"");
        } else {
            auto scope = context_.at("length");
            const Json& length = json["length"];
            if (length.is_number() && std::isfinite(length.get<double>()) &&
                length.get<double>() > 0.0) {
                clip.length = length.get<float>();
                timed = true;
            } else {
                context_.error("expected a number of seconds above 0");
            }
        }
        if (json.contains("loop")) {
            auto scope = context_.at("loop");
            FieldCodec<bool>::load(clip.loop, json["loop"], context_);
        }
        // Without a length there is no range to check key and event times against, so tracks and
        // events are not read.
        if (!timed) return false;
        if (const Json* tracks = arrayAt(json, "tracks", false)) {
            auto scope = context_.at("tracks");
            for (std::size_t i = 0; i < tracks->size(); ++i) {
                auto at = context_.at(i);
                readTrack((*tracks)[i], clip);
            }
        }
        if (const Json* events = arrayAt(json, "events", false)) {
            auto scope = context_.at("events");
            for (std::size_t i = 0; i < events->size(); ++i) {
                auto at = context_.at(i);
                readEvent((*events)[i], clip);
            }
            // Events may be listed in any order, unlike keys, but eventsBetween needs them sorted.
            // The sort is stable: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
        }
        return named;
    }

    void readTrack(const Json& json, AnimationClip& clip) {
        if (!json.is_object()) return context_.error("expected an object");
        AnimationTrack track;
        if (json.contains("path")) {
            auto scope = context_.at("path");
            // Without a "path" the string stays empty, which means the animator's own object.
            FieldCodec<std::string>::load(track.path, json["path"], context_);
        }
        bool anyProperty = false;
        for (const auto& item : json.items()) {
            // A named reference, not a structured binding: clang 14 cannot capture those.
            const std::string& key = item.key();
            const nlohmann::json& value = item.value();
            if (key == "path") continue;
            auto scope = context_.at(key);
            const auto known = std::find_if(kProperties.begin(), kProperties.end(),
                                            [&](const auto& p) { return p.first == key; });
            if (known == kProperties.end()) {
                context_.error("unknown key '" + key +
                               "' (expected path, position, rotation, scale, active, color or "
                               "alpha)");
                continue;
            }
            // Set before the keys are read, so a known property with faulty keys does not also
            // draw the error about having no property.
            anyProperty = true;
            AnimationCurve curve;
            curve.property = known->second;
            if (readKeys(value, clip.length, curve)) track.curves.push_back(std::move(curve));
        }
        if (!anyProperty) context_.error("a track needs keys for at least one property");
        // Added even after errors; those already make parse discard the whole controller.
        clip.tracks.push_back(std::move(track));
    }

    bool readKeys(const Json& json, float length, AnimationCurve& curve) {
        if (!json.is_array() || json.empty()) {
            context_.error("expected a non-empty array of [seconds, value] keys");
            return false;
        }
        bool good = true;
        for (std::size_t i = 0; i < json.size(); ++i) {
            auto at = context_.at(i);
            Keyframe key;
            // The order matters: readTime confirms that this is a pair before its second element
            // is touched.
            if (!readTime(json[i], length, key.time) || !readValue(json[i][1], curve, key)) {
                good = false;
                continue;
            }
            // Equal times pass, as two keys at one moment make a jump. The comparison is with the
            // last key accepted, so times 0, 0.8, 0.5, 0.6 report both 0.5 and 0.6 as coming after
            // 0.8.
            if (!curve.keys.empty() && key.time < curve.keys.back().time) {
                auto scope = context_.at(std::size_t{0});
                context_.error("keys must be in time order: " + number(key.time) + " comes after " +
                               number(curve.keys.back().time));
                good = false;
                continue;
            }
            curve.keys.push_back(key);
        }
        return good;
    }

    // The time of a [seconds, value] pair, within [0, length].
    // A [seconds, value] pair; with `event`, [seconds, "Method"] or [seconds, "Method", argument].
    bool readTime(const Json& pair, float length, float& time, bool event = false) {
        // The third element is allowed for events only; a key with three elements is refused.
        const bool shaped = pair.is_array() && (pair.size() == 2 || (event && pair.size() == 3));
        if (!shaped) {
            context_.error(event
                               ? "expected [seconds, \"Method\"] or [seconds, \"Method\", argument]"
                               : "expected a [seconds, value] pair");
            return false;
        }
        auto scope = context_.at(std::size_t{0});
        if (!pair[0].is_number() || !std::isfinite(pair[0].get<double>())) {
            context_.error("expected a number of seconds");
            return false;
        }
        time = pair[0].get<float>();
        // Both ends belong to the clip. Time and length have both been converted to float, so a
        // key written with the same number as the length compares equal and is accepted.
        if (time < 0.0f || time > length) {
            context_.error("time " + number(time) + " is outside the clip (0 to " + number(length) +
                           " s)");
            return false;
        }
        return true;
    }

    bool readValue(const Json& json, const AnimationCurve& curve, Keyframe& key) {
        auto scope = context_.at(std::size_t{1});
        // Success is judged by the error count: if it was 3 before the codec ran and is 4 after,
        // the value was bad. Errors from earlier keys do not count against this one.
        const std::size_t before = context_.errors().size();
        switch (curve.property) {
            case AnimatedProperty::Position:
            case AnimatedProperty::Rotation:
            case AnimatedProperty::Scale: {
                glm::vec3 v{0.0f};
                FieldCodec<glm::vec3>::load(v, json, context_);
                // The fourth component is unused for these properties; Animator::write takes only
                // xyz.
                key.value = glm::vec4(v, 0.0f);
                break;
            }
            case AnimatedProperty::Active: {
                bool on = false;
                FieldCodec<bool>::load(on, json, context_);
                // Stored as a number so that all properties share one key type; Animator::write
                // turns it back into a flag by comparing with 0.5.
                key.value.x = on ? 1.0f : 0.0f;
                break;
            }
            case AnimatedProperty::Color:
                FieldCodec<glm::vec4>::load(key.value, json, context_);
                break;
            case AnimatedProperty::Alpha:
                FieldCodec<float>::load(key.value.x, json, context_);
                break;
        }
        return context_.errors().size() == before;
    }

    void readEvent(const Json& json, AnimationClip& clip) {
        AnimationEvent event;
        // Success also means the array has two or three elements, so the method element exists and
        // a size of 3 means there is an argument.
        if (!readTime(json, clip.length, event.time, true)) return;
        {
            auto scope = context_.at(std::size_t{1});
            if (!json[1].is_string() || json[1].get<std::string>().empty()) {
                return context_.error("expected the name of a method");
            }
            event.method = json[1].get<std::string>();
        }
        if (json.size() == 3) {
            auto scope = context_.at(std::size_t{2});
            const Json& argument = json[2];
            // Tested before is_number, which is true for integers as well: 3 is carried as an int,
            // 3.0 as a float. Booleans, null, arrays and objects are refused.
            if (argument.is_number_integer()) {
                event.argument = argument.get<int>();
            } else if (argument.is_number()) {
                event.argument = argument.get<float>();
            } else if (argument.is_string()) {
                event.argument = argument.get<std::string>();
            } else {
                return context_.error("expected a number or a string");
            }
        }
        clip.events.push_back(std::move(event));
    }

    void readStates(const Json& json, AnimatorController& out) {
        const Json* states = arrayAt(json, "states", true);
        if (!states) return;
        auto scope = context_.at("states");
        // The animator enters state 0 without asking whether there is one, so an empty list has to
        // be refused here.
        if (states->empty()) return context_.error("expected at least one state");
        for (std::size_t i = 0; i < states->size(); ++i) {
            auto at = context_.at(i);
            const Json& state = (*states)[i];
            if (!state.is_object()) {
                context_.error("expected an object");
                continue;
            }
            allowOnly(state, {"name", "clip"});
            AnimatorController::State read;
            if (!stringAt(state, "name", read.name, true)) continue;
            if (read.name == "*") {
                auto name = context_.at("name");
                context_.error("'*' stands for any state and cannot name one");
                continue;
            }
            // Searches the states stored so far, so the first use of a name stands and the later
            // one is reported.
            if (out.findState(read.name) >= 0) {
                auto name = context_.at("name");
                context_.error("state name '" + read.name + "' is used twice");
                continue;
            }
            std::string clip;
            // A state may go without a clip; the animator then plays nothing and waits in it for a
            // transition.
            if (stringAt(state, "clip", clip, false)) {
                read.clip = indexOf(out.clips_, clip, [](const auto& c) { return c.name; });
                if (read.clip < 0) {
                    auto at = context_.at("clip");
                    context_.error("no clip named '" + clip + "'");
                }
            }
            // Stored even if its clip is unknown, so that transitions to or from it are not
            // reported as naming a missing state as well. The first state stored is the one the
            // animator starts in.
            out.states_.push_back(std::move(read));
        }
    }

    void readTransitions(const Json& json, AnimatorController& out) {
        const Json* transitions = arrayAt(json, "transitions", false);
        if (!transitions) return;
        auto scope = context_.at("transitions");
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            auto at = context_.at(i);
            const Json& transition = (*transitions)[i];
            if (!transition.is_object()) {
                context_.error("expected an object");
                continue;
            }
            allowOnly(transition, {"from", "to", "trigger", "atEnd"});
            AnimatorController::Transition read;
            // Collects the outcome instead of leaving at the first fault, so a transition with a
            // bad "from" and a bad "to" reports both.
            bool good = true;
            std::string name;
            if (stringAt(transition, "from", name, true)) {
                read.from = name == "*" ? AnimatorController::kAnyState : out.findState(name);
                // '*' is told from an unknown state by its name, not by the sign of the index.
                if (name != "*" && read.from < 0) good = noState("from", name);
            } else {
                good = false;
            }
            if (stringAt(transition, "to", name, true)) {
                read.to = out.findState(name);
                if (read.to < 0) good = noState("to", name);
            } else {
                good = false;
            }
            if (stringAt(transition, "trigger", name, false)) {
                read.trigger = out.findTrigger(name);
                if (read.trigger < 0) {
                    auto at = context_.at("trigger");
                    context_.error("no trigger named '" + name +
                                   "' (declare it under \"triggers\")");
                    good = false;
                }
            } else if (transition.contains("trigger")) {
                // The member is there but malformed, and stringAt has reported it. Without this,
                // the transition could also be blamed for having no trigger.
                good = false;
            }
            if (transition.contains("atEnd")) {
                auto at = context_.at("atEnd");
                FieldCodec<bool>::load(read.atEnd, transition["atEnd"], context_);
            }
            // The checks below use `from` as an index and judge the conditions, so they need a
            // transition whose names were all found.
            if (!good) continue;
            if (read.trigger < 0 && !read.atEnd) {
                // With neither condition, the transition would be ready the moment its state is
                // entered, and two such states would pass control back and forth until the
                // animator's step limit.
                context_.error("a transition needs a \"trigger\" or \"atEnd\": true");
            } else if (read.atEnd && read.from == AnimatorController::kAnyState) {
                // Must be ruled out before the next branch, which uses `from` as an index into
                // states_.
                context_.error("\"atEnd\" needs a \"from\" state: '*' has no clip to end");
            } else if (read.atEnd && out.states_[static_cast<std::size_t>(read.from)].clip < 0) {
                // Only playing a clip can set the animator's ended_ flag, so such a transition
                // could never be taken.
                context_.error("\"atEnd\" needs a \"from\" state with a clip");
            } else {
                // File order is kept because it is the priority: the animator takes the first
                // transition that is ready.
                out.transitions_.push_back(read);
            }
        }
    }

    // The result is false in every case, so that a caller can report the fault and clear its
    // `good` flag in one statement.
    bool noState(const char* key, const std::string& name) {
        auto at = context_.at(key);
        context_.error("no state named '" + name + "'");
        return false;
    }

    LoadContext& context_;
};

std::shared_ptr<const AnimatorController> AnimatorController::parse(const Json& json,
                                                                    LoadContext& context) {
    // The context may already hold errors from other parts of a scene file when the controller is
    // written inline. Only those added from here on count against this controller.
    const std::size_t before = context.errors().size();
    auto controller = std::make_shared<AnimatorController>();
    ControllerReader(context).read(json, *controller);
    // A single error drops the whole controller, so entries skipped during reading cannot leave an
    // animator with a partial one.
    if (context.errors().size() != before) return nullptr;
    return controller;
}

// Also used while the file is being read, when it sees only the states stored up to then.
int AnimatorController::findState(std::string_view name) const {
    return indexOf(states_, name, [](const State& s) { return std::string_view(s.name); });
}

int AnimatorController::findTrigger(std::string_view name) const {
    return indexOf(triggers_, name, [](const std::string& t) { return std::string_view(t); });
}

// Accepts an index out of range, such as the animator's -1 for no state, and gives nullptr as it
// does for a state without a clip. The pointer leads into this controller's own list, so it is
// valid only while the controller lives.
const AnimationClip* AnimatorController::clipOf(int state) const {
    if (state < 0 || static_cast<std::size_t>(state) >= states_.size()) return nullptr;
    const int clip = states_[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? nullptr : &clips_[static_cast<std::size_t>(clip)];
}

}  // namespace kiln
