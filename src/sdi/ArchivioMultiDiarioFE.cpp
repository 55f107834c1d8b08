/*
 * Turns one row of MultiDiarioFlussiSDI into an HTML page on disk, and separately updates that
 * row's Inviato flag. The functions share no state: the Pacchetto from Leggi feeds PaginaDettagli,
 * whose text the caller hands to ScriviPaginaDettagli to get a path back. FrammentoComando stands
 * apart and needs no database.
 */
#include "sdi/ArchivioMultiDiarioFE.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "common/tqVersioni.h"

#include <QFile>

namespace tg = tqGestioneTabelle;

namespace ArchivioMultiDiarioFE {

namespace {

const QString Origine = QStringLiteral("ArchivioMultiDiarioFE");

} // namespace

std::optional<Pacchetto> Leggi(const std::shared_ptr<tg::Connessione> &c, qint32 id)
{
    tg::Recordset rs(c, QStringLiteral("SELECT ID, DataOra, NomeFileZip FROM MultiDiarioFlussiSDI WHERE ID = ?"), {id},
                     tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return Pacchetto{qint32(rs[QStringLiteral("ID")].Intero()), rs[QStringLiteral("DataOra")].DataOra(),
                     rs[QStringLiteral("NomeFileZip")].Testo()};
}

void ImpostaInviato(const std::shared_ptr<tg::Connessione> &c, qint32 id, bool lInviato)
{
    tg::Transazione t(c);
    const int n =
        c->Esegui(QStringLiteral("UPDATE MultiDiarioFlussiSDI SET Inviato = ? WHERE ID = ?"), {lInviato ? 1 : 0, id});
    // SQLite counts the rows matched, even if the value stays the same, so setting the flag twice
    // still gives 1; 0 means the ID is gone. Throwing here skips the commit.
    if (n != 1)
        throw Errore(tg::ErroriDati::RigaNonTrovata,
                     QStringLiteral("Il pacchetto %1 non è più presente nell'elenco.").arg(id), Origine);
    t.commit();
}

// Only the file name is free text, so it alone is escaped; a name like "a&b.zip" shows as written.
QString PaginaDettagli(const Pacchetto &p)
{
    // The heading is left open, as the page always was.
    return QStringLiteral("<H3>Tabella MultiDiarioFlussiSDI - ID_Record: ") + QString::number(p.id) +
           QStringLiteral("<BR><BR>Data: ") + DateItaliane::FormatoDataOra(p.dataOra) +
           QStringLiteral("<BR><BR>File: ") + p.nomeFileZip.toHtmlEscaped() + QStringLiteral("<BR>");
}

QString FrammentoComando(bool lTutti)
{
    // The link is the same in both states and carries no flag, so its handler must know which list
    // is showing.
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr><td>"
                          "<p class=\"Comando\"><img src=\"Cmd.ico\" align=\"middle\"/>"
                          "<a href=\"javascript:EventoVB('#Cmd:FEInviato','')\">") +
           (lTutti ? QStringLiteral(" Solo i file da inviare") : QStringLiteral(" Visualizza tutti i file")) +
           QStringLiteral("</a></p></td></tr></table>");
}

QString ScriviPaginaDettagli(const QString &cPagina)
{
    // The name is fixed, so each call replaces the page written before. The folder is joined
    // without adding a separator.
    const QString file = tqVersioni::CartellaTemp() + QStringLiteral("FileFEMultiDiarioFlussiSDI.htm");
    QFile::remove(file);
    QString motivo;
    if (!FileCondivisi::Scrivi(file, cPagina.toUtf8(), FileCondivisi::ModoEsistente, &motivo))
        throw Errore(0, QStringLiteral("Impossibile scrivere la pagina \"%1\": %2").arg(file, motivo), Origine);
    return file;
}

} // namespace ArchivioMultiDiarioFE
