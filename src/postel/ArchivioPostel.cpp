/*
 * Reads and writes the single row that holds the Postel settings, the last batch's range and the
 * progressive of the next one. A batch run takes the progressive from Leggi and gives it back to
 * RegistraLotto, which compares it with the stored one before writing. Settings alone and settings
 * with a batch share one writer, scrivi, while a slip mailing changes only the range and year.
 */
#include "postel/ArchivioPostel.h"

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"

namespace tg = tqGestioneTabelle;

namespace {

int progressivoValido(qint64 p)
{
    // The range is tested on the 64-bit value, before the narrowing, so a huge number cannot wrap
    // into 1 to 36. Both 0 and 37 give 1.
    return p >= 1 && p <= 36 ? int(p) : 1;
}

// Shared by the reading and the writing methods, so that all of them work on the same row.
const QString SqlPrimaRiga = QStringLiteral("SELECT * FROM Postel ORDER BY ID LIMIT 1");

} // namespace

const QString ArchivioPostel::MessaggioLottoRegistratoDaAltri =
    QStringLiteral("Nel frattempo un altro utente ha registrato un lotto Postel: il lotto non è stato registrato.\r\n"
                   "Chiudere la finestra e ripetere la generazione del file.");

QString ArchivioPostel::MessaggioSalvataggioFallito(const QString &causa)
{
    const QString testo = QStringLiteral("Errore nel salvataggio dei dati!");
    return causa.trimmed().isEmpty() ? testo : testo + QStringLiteral("\r\n") + causa.trimmed();
}

ArchivioPostel::ArchivioPostel(std::shared_ptr<tg::Connessione> connessione) : m_connessione(std::move(connessione)) {}

std::optional<RigaPostel> ArchivioPostel::Leggi() const
{
    tg::Recordset rs(m_connessione, SqlPrimaRiga, {}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    RigaPostel r;
    r.id = qint32(rs[QStringLiteral("ID")].Intero());
    r.primoNumeroLotto = rs[QStringLiteral("PrimoNumeroLotto")].Intero();
    r.ultimoNumeroLotto = rs[QStringLiteral("UltimoNumeroLotto")].Intero();
    r.anno = rs[QStringLiteral("Anno")].Testo();
    r.impostazioni.responsabile = rs[QStringLiteral("Responsabile")].Testo();
    r.impostazioni.telefono = rs[QStringLiteral("Telefono")].Testo();
    r.impostazioni.fax = rs[QStringLiteral("Fax")].Testo();
    r.impostazioni.codicePostel = rs[QStringLiteral("CodicePostel")].Testo();
    r.impostazioni.contoCorrente = rs[QStringLiteral("ContoCorrente")].Testo();
    r.impostazioni.noteBollettino = rs[QStringLiteral("NoteBollettino")].Testo();
    r.impostazioni.tracciatoZov = rs[QStringLiteral("TracciatoZOV")].Booleano();
    // Normalised as in RegistraLotto: a stored 0 is 1 on both sides, and the comparison made there
    // still matches.
    r.progressivoLotto = progressivoValido(rs[QStringLiteral("ProgressivoLotto")].Intero());
    return r;
}

void ArchivioPostel::SalvaLottoBollettini(const LottoRegistrato &lotto)
{
    tg::Transazione t(m_connessione);
    tg::Recordset rs(m_connessione, SqlPrimaRiga, {}, tg::adOpenDynamic, tg::adLockOptimistic);
    // Only a new row gets a progressive here; an existing one keeps its own, since this mailing
    // does not use up a batch number.
    if (rs.Eof()) {
        rs.AddNew();
        rs[QStringLiteral("ProgressivoLotto")] = 1;
    }
    rs[QStringLiteral("PrimoNumeroLotto")] = lotto.primoNumero;
    rs[QStringLiteral("UltimoNumeroLotto")] = lotto.ultimoNumero;
    rs[QStringLiteral("Anno")] = lotto.anno;
    rs.Update();
    t.commit();
}

bool ArchivioPostel::TracciatoZov() const
{
    return m_connessione->Valore(QStringLiteral("SELECT TracciatoZOV FROM Postel ORDER BY ID LIMIT 1")).toLongLong() !=
           0;
}

void ArchivioPostel::SalvaImpostazioni(const ImpostazioniPostel &impostazioni)
{
    tg::Transazione t(m_connessione);
    // Without a batch the 1 counts only if the row has to be created.
    scrivi(impostazioni, nullptr, 1);
    t.commit();
}

void ArchivioPostel::RegistraLotto(const LottoRegistrato &lotto, const ImpostazioniPostel &impostazioni,
                                   int progressivoLetto)
{
    // Opened before the progressive is read, so that the check and the write belong to the same
    // transaction.
    tg::Transazione t(m_connessione);
    const QVariant attuale =
        m_connessione->Valore(QStringLiteral("SELECT ProgressivoLotto FROM Postel ORDER BY ID LIMIT 1"));
    const bool riga = m_connessione->Valore(QStringLiteral("SELECT count(*) FROM Postel")).toLongLong() > 0;
    // With an empty table the expected progressive is 1, the default of RigaPostel.
    const int progressivo = riga ? progressivoValido(attuale.toLongLong()) : 1;
    // Two runs that both read 7 show the case: the first stores 8, the second finds 8 instead of
    // its 7 and stops here, before its settings or its range are written.
    if (progressivo != progressivoLetto)
        throw Errore(LottoGiaRegistrato, MessaggioLottoRegistratoDaAltri);
    scrivi(impostazioni, &lotto, ProgressivoSuccessivo(progressivo));
    t.commit();
}

void ArchivioPostel::scrivi(const ImpostazioniPostel &impostazioni, const LottoRegistrato *lotto, int progressivo)
{
    tg::Recordset rs(m_connessione, SqlPrimaRiga, {}, tg::adOpenDynamic, tg::adLockOptimistic);
    const bool nuova = rs.Eof();
    if (nuova)
        rs.AddNew();
    rs[QStringLiteral("Responsabile")] = impostazioni.responsabile;
    rs[QStringLiteral("Telefono")] = impostazioni.telefono;
    rs[QStringLiteral("Fax")] = impostazioni.fax;
    rs[QStringLiteral("CodicePostel")] = impostazioni.codicePostel;
    rs[QStringLiteral("ContoCorrente")] = impostazioni.contoCorrente;
    rs[QStringLiteral("NoteBollettino")] = impostazioni.noteBollettino;
    rs[QStringLiteral("TracciatoZOV")] = impostazioni.tracciatoZov;
    // A batch moves the progressive on in old and new rows alike. Settings alone set it only in a
    // new row, or saving them would reset the count.
    if (lotto) {
        rs[QStringLiteral("PrimoNumeroLotto")] = lotto->primoNumero;
        rs[QStringLiteral("UltimoNumeroLotto")] = lotto->ultimoNumero;
        rs[QStringLiteral("Anno")] = lotto->anno;
        rs[QStringLiteral("ProgressivoLotto")] = progressivo;
    } else if (nuova) {
        rs[QStringLiteral("ProgressivoLotto")] = progressivo;
    }
    rs.Update();
}
