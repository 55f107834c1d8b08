/*
 * Wraps the text of a list row in a centred HTML table whose middle cell takes 90% of the width,
 * between two empty 5% columns, with an optional heading above the text.
 */
#include "framework/PannelloHtml.h"

namespace PannelloHtml {

QString DescrizioneRiga(const QString &testoRiga, bool conOggetto)
{
    QString html = QStringLiteral("<div align=\"center\">"
                                  "  <center>"
                                  "  <table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
                                  "    <tr>"
                                  "      <td width=\"5%\" class=\"TestoTitolo\">"
                                  "      </td>"
                                  "      <td width=\"90%\" class=\"TestoNormale\">"
                                  "        <p align=\"Left\">");
    if (conOggetto)
        html += QStringLiteral("<B>Oggetto:</B><BR>");
    // Escaping touches the row's text alone; the heading and the table around it are fixed markup
    // and must stay unescaped.
    html += testoRiga.toHtmlEscaped();
    html += QStringLiteral("</p>"
                           "      </td>"
                           "      <td width=\"5%\" class=\"TestoTitolo\">"
                           "      </td>"
                           "    </tr>");
    return html;
}

} // namespace PannelloHtml
