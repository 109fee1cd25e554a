/*
 * Reads the library's default connection parameters and prints two lines, compression and auto
 * reconnect, each with a fallback text when its member's text is empty. Returns 1 when the
 * document can't be read or parsed.
 */
#include "frontend/reports/connect_parameters_report.h"

#include <json/value.h>

#include "frontend/convert/json_reading.h"
#include "frontend/convert/printable_text.h"
#include "frontend/library/library_document.h"
#include "platform/console_output.h"
#include "wirenestdk.h"

int ShowDefaultConnectParameters() {
  Json::Value document;
  if (!ReadLibraryDocumentOrPrint(WN_GetDefaultConnectParameters,
                                  "ERROR: Can't read default compression.",
                                  "ERROR: Can't parse default compression.", &document))
    return 1;
  std::string compression = JsonMemberText(document, "compress");
  if (compression.empty())
    PrintLine("compression: no default compression set.");
  else
    PrintLine("compression: " + PrintableText(compression));
  std::string reconnect = JsonMemberText(document, "reconnect");
  if (reconnect.empty())
    PrintLine("auto reconnect: no default reconnect option set.");
  else
    PrintLine("auto reconnect: " + PrintableText(reconnect));
  return 0;
}
