#include "subscriptions/ArchivioAbbonamenti.h"

#include "common/Errore.h"
#include "common/Recordset.h"
#include "common/Transazione.h"
#include "customers/ScritturaAddebiti.h"

namespace tg = tqGestioneTabelle;

const QString ArchivioAbbonamenti::MessaggioImportiPresenti =
    QStringLiteral("Operazione non consentita. Sono presenti importi da fatturare relativi a tale abbonamento!\r\n"
                   "Ripetere l'operazione dopo aver eliminato gli importi da fatturare associati.");
const QString ArchivioAbbonamenti::MessaggioModificatoDaAltri =
    QStringLiteral("L'abbonamento è stato modificato da un altro utente dopo la lettura. Riaprire l'abbonamento e "
                   "ripetere l'operazione.");
const QString ArchivioAbbonamenti::MessaggioAbbonamentoEliminato =
    QStringLiteral("L'abbonamento non esiste più: potrebbe essere stato eliminato da un altro utente.");
const QString ArchivioAbbonamenti::MessaggioClienteModificato =
    QStringLiteral("Il cliente di un abbonamento già registrato non può essere modificato.");
const QString ArchivioAbbonamenti::MessaggioProgrammaInesistente = QStringLiteral("Sigla programma %1 inesistente!");
const QString ArchivioAbbonamenti::MessaggioNessunAbbonamento =
    QStringLiteral("Selezionare un abbonamento già registrato per modificarne la sigla programma.");
const QString ArchivioAbbonamenti::QueryVerificaProgramma =
    QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'");

namespace {

const QString Origine = QStringLiteral("ArchivioAbbonamenti");

[[noreturn]] void rifiuta(const QString &messaggio)
{
    throw Errore(ArchivioAbbonamenti::Rifiutata, messaggio, Origine);
}

// The fields of Abbonamenti the card writes, as a save compares them: each
// value in one form whether it comes from the card or from the row.
enum class Genere { Testo, Intero, Data, Importo, Booleano };
struct CampoAbbonamento
{
    QString nome;
    Genere genere;
};

const QList<CampoAbbonamento> &Campi()
{
    static const QList<CampoAbbonamento> campi = [] {
        QList<CampoAbbonamento> c = {{QStringLiteral("codRubrica"), Genere::Intero},
                                     {QStringLiteral("codSiglaProgramma"), Genere::Testo},
                                     {QStringLiteral("DataAvviamento"), Genere::Data},
                                     {QStringLiteral("DataInizioAssistenza"), Genere::Data},
                                     {QStringLiteral("DataFineAssistenza"), Genere::Data},
                                     {QStringLiteral("Note"), Genere::Testo}};
        for (int m = 1; m <= 12; ++m)
            c.append({QStringLiteral("Importo%1").arg(m, 2, 10, QLatin1Char('0')), Genere::Importo});
        c.append({QStringLiteral("ImportiManuali"), Genere::Booleano});
        c.append({QStringLiteral("ModalitaFatturazione"), Genere::Intero});
        return c;
    }();
    return campi;
}

QVariant data(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

// The card's values in the order of Campi().
QVariantList Valori(const Abbonamento &a)
{
    QVariantList v = {QVariant(a.codRubrica),       QVariant(a.codSiglaProgramma), data(a.dataAvviamento),
                      data(a.dataInizioAssistenza), data(a.dataFineAssistenza),    QVariant(a.note)};
    for (const Currency &importo : a.importi)
        v.append(QVariant(importo.grezzo()));
    v.append(QVariant(a.importiManuali));
    v.append(QVariant(qint64(a.modalitaFatturazione)));
    return v;
}

// The row's value of a field, in the form of Valori.
QVariant Letto(tg::Recordset &rs, const CampoAbbonamento &c)
{
    tg::Campo campo = rs[c.nome];
    switch (c.genere) {
    case Genere::Testo:
        return campo.Testo();
    case Genere::Intero:
        return campo.Intero();
    case Genere::Data:
        return data(campo.Data());
    case Genere::Importo:
        return campo.Importo().grezzo();
    case Genere::Booleano:
        return campo.Booleano();
    }
    return {};
}

void Scrivi(tg::Recordset &rs, const CampoAbbonamento &c, const QVariant &valore)
{
    if (c.genere == Genere::Importo)
        rs[c.nome] = Currency::daGrezzo(valore.toLongLong());
    else
        rs[c.nome] = valore;
}

Abbonamento DaRiga(tg::Recordset &rs)
{
    Abbonamento a;
    a.id = qint32(rs[QStringLiteral("ID")].Intero());
    a.codRubrica = rs[QStringLiteral("codRubrica")].Intero();
    a.codSiglaProgramma = rs[QStringLiteral("codSiglaProgramma")].Testo();
    a.dataAvviamento = rs[QStringLiteral("DataAvviamento")].Data();
    a.dataInizioAssistenza = rs[QStringLiteral("DataInizioAssistenza")].Data();
    a.dataFineAssistenza = rs[QStringLiteral("DataFineAssistenza")].Data();
    a.note = rs[QStringLiteral("Note")].Testo();
    for (int m = 0; m < 12; ++m)
        a.importi[size_t(m)] = rs[QStringLiteral("Importo%1").arg(m + 1, 2, 10, QLatin1Char('0'))].Importo();
    a.importiManuali = rs[QStringLiteral("ImportiManuali")].Booleano();
    a.modalitaFatturazione = int(rs[QStringLiteral("ModalitaFatturazione")].Intero());
    return a;
}

const QString Rosso = QStringLiteral("#FF0000");

QString InRosso(const QString &testo)
{
    return QStringLiteral("<B><FONT COLOR=\"") + Rosso + QStringLiteral("\">") + testo + QStringLiteral("</FONT></B>");
}

QString TestoData(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

QString RigaSituazione::TipoServizio() const
{
    return ScritturaAddebiti::DescrizioneTipoServizio(tipoServizio);
}

QString RigaSituazione::FatturaEmessa() const
{
    return fatturata ? QStringLiteral("Sì") : QStringLiteral("No");
}

TotaliSituazione CalcolaTotaliSituazione(const QList<RigaSituazione> &righe)
{
    TotaliSituazione t;
    for (const RigaSituazione &r : righe)
        (r.fatturata ? t.fatturato : t.daFatturare) += r.importo;
    return t;
}

QString TestoTotaleSituazione(Currency importo)
{
    return QStringLiteral("Euro ") + importo.formatta(QStringLiteral("#,##0.00"));
}

QString HtmlDettaglioAbbonamento(const std::optional<DateAssistenza> &date, const QDate &oggi)
{
    if (!date)
        return QString();
    const bool conFine = date->fine.isValid();
    // An empty date keeps its line (a blank), so that values stay beside their captions.
    const auto testo = [](const QDate &d) {
        return d.isValid() ? TestoData(d).toHtmlEscaped() : QStringLiteral("&nbsp;");
    };

    QString didascalie = QStringLiteral("Data avviamento:<BR>Inizio assistenza:<BR>");
    QString valori = testo(date->avviamento) + QStringLiteral("<BR>") + testo(date->inizio) + QStringLiteral("<BR>");
    if (conFine) {
        didascalie += InRosso(QStringLiteral("Fine assistenza:"));
        valori += InRosso(testo(date->fine));
    }
    const bool fuoriAssistenza = !conFine && (!date->inizio.isValid() || date->inizio > oggi);

    return QStringLiteral("<DIV ALIGN=\"center\">"
                          "<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\" WIDTH=\"100%\">"
                          "<TR>"
                          "<TD WIDTH=\"5%\" CLASS=\"TestoTitolo\"></TD>"
                          "<TD WIDTH=\"50%\" CLASS=\"TestoNormale\"><P STYLE=\"white-space:nowrap\">") +
           didascalie +
           QStringLiteral("</P></TD>"
                          "<TD WIDTH=\"40%\" CLASS=\"TestoNormale\"><P ALIGN=\"right\" STYLE=\"white-space:nowrap\">") +
           valori +
           QStringLiteral("</P></TD>"
                          "<TD WIDTH=\"5%\" CLASS=\"TestoTitolo\"></TD>"
                          "</TR>"
                          "<TR>"
                          "<TD COLSPAN=\"4\" WIDTH=\"90%\" ALIGN=\"center\" CLASS=\"TestoNormale\">"
                          "<P ALIGN=\"center\" STYLE=\"margin-top:0px;margin-bottom:0px\">") +
           (fuoriAssistenza ? InRosso(QStringLiteral("Fuori Assistenza")) : QString()) +
           QStringLiteral("</P></TD>"
                          "</TR>"
                          "</TABLE>"
                          "</DIV>");
}

ArchivioAbbonamenti::ArchivioAbbonamenti(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::optional<Abbonamento> ArchivioAbbonamenti::Leggi(qint32 id)
{
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT * FROM Abbonamenti WHERE ID = ?"), {id}, tg::adOpenStatic,
                     tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return DaRiga(rs);
}

qint32 ArchivioAbbonamenti::Salva(const Abbonamento &abbonamento, const Abbonamento &letto, bool avviamento,
                                  const QDateTime &adesso)
{
    tg::Transazione t(m_connessione);
    tg::Recordset rs(m_connessione, QStringLiteral("SELECT * FROM Abbonamenti WHERE ID = ?"), {abbonamento.id},
                     tg::adOpenDynamic, tg::adLockOptimistic);
    const QList<CampoAbbonamento> &campi = Campi();
    const QVariantList nuovi = Valori(abbonamento);
    qint32 id = abbonamento.id;
    if (id == 0) {
        rs.AddNew();
        for (int i = 0; i < campi.size(); ++i)
            Scrivi(rs, campi.at(i), nuovi.at(i));
        rs.Update();
        id = qint32(rs[QStringLiteral("ID")].Intero());
        if (avviamento && !ScritturaAddebiti(m_connessione, adesso)
                               .RegistraAvviamento(abbonamento.codRubrica, abbonamento.codSiglaProgramma, id,
                                                   abbonamento.modalitaFatturazione,
                                                   ScritturaAddebiti::RegolaAvviamento::AnnoSeAnnua))
            rifiuta(MessaggioProgrammaInesistente.arg(abbonamento.codSiglaProgramma));
    } else {
        if (rs.Eof())
            rifiuta(MessaggioAbbonamentoEliminato);
        if (rs[QStringLiteral("codRubrica")].Intero() != abbonamento.codRubrica)
            rifiuta(MessaggioClienteModificato);
        // Only the fields the user changed are written, each over the value
        // it had when the subscription was read.
        const QVariantList vecchi = Valori(letto);
        for (int i = 0; i < campi.size(); ++i) {
            if (nuovi.at(i) == vecchi.at(i))
                continue;
            if (Letto(rs, campi.at(i)) != vecchi.at(i))
                rifiuta(MessaggioModificatoDaAltri);
            Scrivi(rs, campi.at(i), nuovi.at(i));
        }
        if (rs.EditMode() != tg::adEditNone)
            rs.Update();
    }
    t.commit();
    return id;
}

std::optional<bool> ArchivioAbbonamenti::ImportiManualiRegistrati(qint32 id)
{
    const QVariant v =
        m_connessione->Valore(QStringLiteral("SELECT ImportiManuali FROM Abbonamenti WHERE ID = ?"), {id});
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong() != 0;
}

bool ArchivioAbbonamenti::HaImporti(qint32 id)
{
    return !m_connessione
                ->Valore(QStringLiteral("SELECT ID FROM ImportiDaFatturare WHERE IDAbbonamento = ? LIMIT 1"), {id})
                .isNull();
}

void ArchivioAbbonamenti::Elimina(qint32 id)
{
    tg::Transazione t(m_connessione);
    // Checked again under the write lock: another PC may have generated
    // charges since the window asked.
    if (HaImporti(id))
        rifiuta(MessaggioImportiPresenti);
    m_connessione->Esegui(QStringLiteral("DELETE FROM Abbonamenti WHERE ID = ?"), {id});
    t.commit();
}

QList<RigaSituazione> ArchivioAbbonamenti::Situazione(qint32 id)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT TipoServizio, RigaInFattura, Importo, IDFatturaEmessa "
                                    "FROM ImportiDaFatturare WHERE IDAbbonamento = ? "
                                    "ORDER BY InizioPeriodo, TipoServizio, ID"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    QList<RigaSituazione> righe;
    for (; !rs.Eof(); rs.MoveNext())
        righe.append({int(rs[QStringLiteral("TipoServizio")].Intero()), rs[QStringLiteral("RigaInFattura")].Testo(),
                      rs[QStringLiteral("Importo")].Importo(), rs[QStringLiteral("IDFatturaEmessa")].Intero() != 0});
    return righe;
}

std::optional<DateAssistenza> ArchivioAbbonamenti::Date(qint32 id)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT DataAvviamento, DataInizioAssistenza, DataFineAssistenza "
                                    "FROM Abbonamenti WHERE ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (rs.Eof())
        return std::nullopt;
    return DateAssistenza{rs[QStringLiteral("DataAvviamento")].Data(),
                          rs[QStringLiteral("DataInizioAssistenza")].Data(),
                          rs[QStringLiteral("DataFineAssistenza")].Data()};
}

QString ArchivioAbbonamenti::NomeCliente(qint64 codice)
{
    return m_connessione->Valore(QStringLiteral("SELECT RagioneSociale FROM Rubrica WHERE Codice = ?"), {codice})
        .toString();
}

QStringList ArchivioAbbonamenti::Programmi()
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT SiglaProgramma, Descrizione FROM Programmi "
                                    "ORDER BY SiglaProgramma, Descrizione"),
                     {}, tg::adOpenStatic, tg::adLockReadOnly);
    QStringList voci;
    for (; !rs.Eof(); rs.MoveNext())
        voci.append(rs[QStringLiteral("SiglaProgramma")].Testo() + QLatin1Char(' ') +
                    rs[QStringLiteral("Descrizione")].Testo());
    return voci;
}

QString ArchivioAbbonamenti::DescrizioneProgramma(const QString &sigla)
{
    return m_connessione->Valore(QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma = ?"), {sigla})
        .toString();
}

bool ArchivioAbbonamenti::AvviamentoDaOffrire(const QString &sigla)
{
    return ScritturaAddebiti::AvviamentoDaOffrire(m_connessione, sigla);
}

QString ArchivioAbbonamenti::SiglaProgrammaCorrente(qint32 id)
{
    tg::Recordset rs(m_connessione,
                     QStringLiteral("SELECT Abbonamenti.codSiglaProgramma AS codSiglaProgramma, "
                                    "Programmi.Descrizione AS Descrizione FROM Abbonamenti "
                                    "LEFT JOIN Programmi ON Abbonamenti.codSiglaProgramma = Programmi.SiglaProgramma "
                                    "WHERE Abbonamenti.ID = ?"),
                     {id}, tg::adOpenStatic, tg::adLockReadOnly);
    if (id == 0 || rs.Eof())
        rifiuta(MessaggioNessunAbbonamento);
    return rs[QStringLiteral("codSiglaProgramma")].Testo() + QLatin1Char(' ') +
           rs[QStringLiteral("Descrizione")].Testo();
}

void ArchivioAbbonamenti::CambiaSiglaProgramma(qint32 id, const QString &sigla)
{
    tg::Transazione t(m_connessione);
    if (m_connessione->Valore(QStringLiteral("SELECT 1 FROM Programmi WHERE SiglaProgramma = ?"), {sigla}).isNull())
        rifiuta(MessaggioProgrammaInesistente.arg(sigla));
    if (id == 0 || m_connessione->Esegui(QStringLiteral("UPDATE Abbonamenti SET codSiglaProgramma = ? WHERE ID = ?"),
                                         {sigla, id}) == 0)
        rifiuta(MessaggioNessunAbbonamento);
    t.commit();
}
