/*
 * Sets up a test company and replaces the program's outward services with scripted ones. The
 * constructor fills the company's data and titles, copies the stylesheets and installs three
 * hooks: invoice printing, the folder picker and the opening of links. The hooks write into this
 * object's public lists or read its public fields, so a test steers them by setting prima or
 * sceltaCartella and then looks at stampe, titoliStampati and aperti. The destructor must take the
 * hooks out again, since they hold this object's address.
 */
#include "AziendaArchivio.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqVersioni.h"
#include "companies/SfogliaCartelle.h"
#include "database/mDittaInLinea.h"
#include "shell/ServiziShell.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace tg = tqGestioneTabelle;

AziendaArchivio::AziendaArchivio()
{
    copiaPagine();
    DatiFE fe;
    fe.IdCodice = QString::fromLatin1(IdCodice);
    datiFE(fe);
    Studio studio;
    studio.Denominazione = QString::fromLatin1(Nome);
    datiStudio(studio);
    // Starts from the data already in session, so the fields not set below keep their values.
    mDittaInLinea::DatiAziendaInLinea dati = mDittaInLinea::DatiAzienda();
    dati.TitoloFattura = QStringLiteral("Fattura");
    dati.TitoloFatturaSezionale = QStringLiteral("Fattura");
    dati.TitoloNotaCredito = QStringLiteral("Nota di credito");
    dati.TitoloProForma = QStringLiteral("Fattura pro-forma");
    dati.TitoloIntegrazione = QStringLiteral("Fattura di Integrazione");
    dati.IdCodiceAzienda = QString::fromLatin1(IdCodice);
    mDittaInLinea::AggiornaDatiAzienda(dati, QString::fromLatin1(Nome));

    // The stylesheets the program ships, in the program folder.
    tg::Percorso(tg::PercorsoProgramma, cartelle.programma());
    // The file name is appended directly, so cartelle.programma() has to end in a slash.
    for (const char *foglio : {"fatturapa_v1.2.2.xsl", "fatturaordinaria_v1.2.2.xsl", "FatturaComune.xsl"})
        QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/resources/fogli/") + QString::fromLatin1(foglio),
                    cartelle.programma() + QString::fromLatin1(foglio));

    ServiziFatturazione::Attivi().StampaFattura = [this](const ServiziFatturazione::StampaDocumento &s) {
        // Recorded before prima runs, so a call that prima makes fail by throwing is still in the
        // lists, though it writes no PDF.
        stampe.append(s);
        titoliStampati.append(mDittaInLinea::ValoriSessione(QStringLiteral("DescrizioneDocumento")).toString());
        if (prima)
            prima(s);
        QPdfWriter pdf(tqVersioni::CartellaTemp() + ServiziFatturazione::NomeFileAllegato);
        // Declared after the writer and so destroyed before it: the painter ends first, then the
        // PDF is completed as the lambda returns.
        QPainter p(&pdf);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        p.drawText(QPointF(200, 400), QStringLiteral("Documento %1 %2").arg(s.nID).arg(titoliStampati.last()));
    };
    // The field is read at the time of the call, so a test can change the answer between two
    // choices.
    SfogliaCartelle::ImpostaScelta([this](QWidget *, const QString &, const QString &) { return sceltaCartella; });
    MainModulo::Servizi().ApriCollegamento = [this](const QUrl &u) {
        aperti.append(u);
        return true;
    };
}

AziendaArchivio::~AziendaArchivio()
{
    ServiziFatturazione::Ripristina();
    SfogliaCartelle::ImpostaScelta({});
    MainModulo::RipristinaServizi();
}

qint32 AziendaArchivio::cliente(qint64 codice, const QString &ragioneSociale)
{
    Controparte c;
    c.Codice = codice;
    c.RagioneSociale = ragioneSociale;
    return controparte(c);
}

FattureDiProva::Fattura AziendaArchivio::fattura(const QString &numero, const QString &data)
{
    FattureDiProva::Fattura f;
    f.numero = numero;
    f.data = data;
    f.partitaIvaCedente = QString::fromLatin1(IdCodice);
    return f;
}

qint32 AziendaArchivio::doc(const Doc &d)
{
    Documento riga;
    riga.NumeroDocumento = d.numero;
    riga.DataDocumento = d.data;
    riga.SegnoMovimento = d.segno;
    riga.Sezionale = d.sezionale;
    riga.codRubrica = d.codRubrica;
    riga.Cassa2 = d.cassa2;
    // The document row comes first because the register row below refers to its ID.
    const qint32 id = documento(riga);
    if (d.fe) {
        // Number 12 without a file name gives "IT01234567890_12.xml".
        const QString nome = d.nomeFile.isEmpty()
                                 ? QStringLiteral("IT%1_%2.xml").arg(QString::fromLatin1(IdCodice)).arg(d.numero)
                                 : d.nomeFile;
        // A file that cannot be written aborts the whole test program, so no register row is left
        // pointing to a missing file.
        if (!FattureDiProva::Scrivi(*d.fe, cartellaFE() + nome))
            qFatal("fattura non scritta");
        Registro r;
        r.IDFatturaEmessa = id;
        r.NomeFile = nome;
        // Number and date come from Doc, not from the e-invoice in fe; a test that needs the two
        // to agree must give both the same values.
        r.NumeroDocumento = d.numero;
        r.DataDocumento = d.data;
        r.CodRubrica = d.codRubrica;
        registro(r);
    }
    return id;
}

QString AziendaArchivio::destinazione() const
{
    const QString c = cartelle.radice() + QStringLiteral("Destinazione/");
    // mkpath also succeeds when the folder exists, so repeated calls give the same folder.
    QDir().mkpath(c);
    return c;
}
