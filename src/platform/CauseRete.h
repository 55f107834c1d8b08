#pragma once

#include <QByteArray>
#include <QString>

// The causes of failures of the network layers (FTP and SMTP through
// libcurl) in Italian: a short phrase in lower case without the final stop,
// put by the messages after their own first words. A code the table does not
// know gets a generic Italian phrase with its number, never libcurl's
// English text.
namespace CauseRete {

// A libcurl result code (CURLE_COULDNT_CONNECT: "collegamento rifiutato: ...").
QString Curl(int codice);

// The text of a server's reply line ("550 5.1.1 Casella inesistente" gives
// "Casella inesistente"): the reply code and the enhanced status code taken
// away, as the server wrote it otherwise.
QString TestoRisposta(const QByteArray &riga);
// The reply code of a server's reply line (550), 0 when the line has none.
int CodiceRisposta(const QByteArray &riga);

} // namespace CauseRete
