/*
 * Builds the posted forms and reads the replies, as plain functions that keep no state between
 * calls. The form builders return name and value pairs for ScoreClient to send; the parsers take
 * the reply's text and answer malformed input with false or with fewer rows.
 */
#include "online/score_requests.h"

#include "platform/engine/split_text.h"

namespace md {

HttpForm PostScoreForm(const ScorePost& p) {
  auto orNull = [](const std::string& v) { return v.empty() ? std::string(kNullText) : v; };
  HttpForm form = {{"table", kScoreTable},
                   {"idUser", p.idUser},
                   {"name", orNull(p.name)},
                   {"avatar", orNull(p.avatar)},
                   {"score", std::to_string(p.score)},
                   {"country", orNull(p.country)},
                   {"win", std::to_string(p.win)},
                   {"lose", std::to_string(p.lose)},
                   {"fail", std::to_string(p.fail)}};
  // Secret and batch are left out when empty, where an empty name, avatar or country is sent as
  // kNullText.
  if (!p.secret.empty()) form.emplace_back("secret", p.secret);
  if (!p.batch.empty()) form.emplace_back("batch", p.batch);
  return form;
}

HttpForm BoardForm(BoardKind board, std::string_view country) {
  HttpForm form = {{"table", kScoreTable}, {"limit", std::to_string(kBoardLimit)}};
  if (board == BoardKind::kCountry)
    form.emplace_back("country", country.empty() ? std::string(kNullText) : std::string(country));
  return form;
}

HttpForm MissionsForm() {
  return {{"table", kMissionsTable}};
}
HttpForm ChallengeForm() {
  return {{"table", kChallengeTable}};
}

bool IsPostDone(std::string_view reply) {
  return reply == "Done";
}

std::vector<BoardRow> ParseBoardReply(std::string_view reply, int* skipped) {
  std::vector<BoardRow> rows;
  if (skipped) *skipped = 0;
  if (reply.empty() || reply == "null") return rows;
  // Positions count lines, not rows: "A;x;5", an empty line, then "B;y;4" gives A position 1 and B
  // position 3, as the empty line moves index on too. Fields after the third are ignored.
  int index = 0;
  size_t start = 0;
  while (start <= reply.size()) {
    size_t end = reply.find('\n', start);
    if (end == std::string_view::npos) end = reply.size();
    std::string_view line = reply.substr(start, end - start);
    // The line after a final line feed is no line.
    if (end == reply.size() && line.empty()) break;
    if (!line.empty()) {
      const std::vector<std::string_view> fields = SplitText(line, ';');
      if (fields.size() >= 3)
        rows.push_back(
            {index + 1, std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
      else if (skipped)
        ++*skipped;
    }
    ++index;
    // Without a final line feed end is the reply's size, so start passes it and the loop ends.
    start = end + 1;
  }
  return rows;
}

bool IsRecordOfFields(std::string_view reply, int fields) {
  if (reply.empty() || reply == "null") return false;
  return SplitText(reply, ';').size() == static_cast<size_t>(fields);
}

}  // namespace md
