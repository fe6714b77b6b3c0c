#pragma once
// The general error display of the program's handlers.
//
// An exception that reaches the event loop (a numeric field that holds no number, a failed fit)
// ends the handler that raised it and is shown in one error box with its message; nothing
// further happens, so whatever the handler had not yet changed stays as it was. Handlers that
// signals call are wrapped with Guarded, which catches at the handler's own frame; the
// application's notify (TKorvelApplication) catches what an event handler lets out.

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

// The text the error box shows for an exception: its message, or "Неизвестная ошибка" for an
// exception that carries none.
QString ExceptionText(const std::exception_ptr& error);
// Shows the exception in an error box through the message seam.
void ShowApplicationException(const std::exception_ptr& error);
// The failure of a job in one error box: `caption` (when given) and ":" on a line before its
// text; nothing for a job the user cancelled (ECancelled).
void ShowJobFailure(const QString& caption, const std::exception_ptr& failure);

// Calls `handler` with the signal's arguments when it takes them, else without them. Both calls
// depend on the template's types, so that only the one chosen is compiled.
template <typename Handler, typename... Args>
void CallWithSignalArguments(Handler& handler, Args&&... args) {
  if constexpr (std::is_invocable_v<Handler&, Args...>)
    handler(std::forward<Args>(args)...);
  else
    handler();
}

// `handler` wrapped so that an exception it throws is shown by ShowApplicationException instead
// of leaving through the toolkit. For connect(): the wrapper takes the signal's arguments and
// passes them on when the handler takes them, else calls it without.
template <class Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)](auto&&... args) mutable {
    try {
      CallWithSignalArguments(handler, std::forward<decltype(args)>(args)...);
    } catch (...) {
      ShowApplicationException(std::current_exception());
    }
  };
}
