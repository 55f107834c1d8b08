#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Field descriptor: one per input control of a framed window (the frame's
// aDati) and per input column of a line grid. It follows its bound control
// (a line edit, an editable or fixed combo box, a check box, a plain or rich
// text edit): Valore reads and writes the control, Modificato is set whenever
// the control's value changes, and the settings (maximum length, upper case,
// no blanks, F4 lookup) act on the control while the user types.
class cDato : public QObject
{
    Q_OBJECT
public:
    // Kinds of input (TipoInput), numbered as the windows give them; 3 is not
    // used. 1 is a decimal number (an amount, read by the line grid as
    // Currency); 4 a tax code (16 characters, or 11 digits for a company;
    // typed letters become upper case);
    // 5 an Italian VAT number; 6 digits only (a whole number: only digits are
    // typed); 7 a code of letters and digits (typed letters become upper case).
    enum TipoInputDato : qint32 {
        InputTesto = 0,
        InputDecimale = 1,
        InputData = 2,
        InputCodiceFiscale = 4,
        InputPartitaIva = 5,
        InputCifre = 6,
        InputCodice = 7
    };

    explicit cDato(QObject *parent = nullptr);
    ~cDato() override;

    // The bound control (nullptr to unbind). Binding connects its change
    // signals and applies the settings already given.
    QWidget *ControlloAssociato() const;
    void ControlloAssociato(QWidget *controllo);

    // The control's value: the text of a text control, the item data (else
    // the text) of a combo box, a bool for a check box; null without a control.
    QVariant Valore() const;
    // Writes the control. A check box takes bools, numbers and the texts
    // "True"/"False"/"Vero"/"Falso"/"1"/"0"/"-1" and refuses the rest (so ""
    // after False leaves it unticked); a combo box selects the item whose
    // data, else text, equals the value ("" or an unknown value: no item, or
    // the edit text of an editable one). False when the control refused it.
    bool Valore(const QVariant &valore);

    // The value is worth looking up now: false for an empty value (blank
    // text, no combo item), true otherwise.
    bool ValoreVariato() const;

    bool Modificato() const { return m_modificato; }
    void Modificato(bool modificato) { m_modificato = modificato; }

    // The descriptor's own check (both flags are accepted for the callers'
    // sake). Required and empty: "<Etichetta> obbligatorio!"; a number or
    // date that cannot be read, a tax code or VAT number whose check
    // character is wrong, anything but digits for 6, anything but upper-case
    // letters and digits for 7: "<Etichetta> non valido!"; a number (1 or 6)
    // outside ValoreMinimo/ValoreMassimo: the limit is told. The message goes
    // through Messaggio (style 48, title the window's caption) and the focus
    // goes back to the control. The result is also kept in DatoValido.
    bool ValidaDato(bool lOpzione1 = false, bool lOpzione2 = false);
    // The tax-code test of that check (TipoInput 4), for rules checked
    // without a control: a person's tax code, or the 11 digits of a
    // company's; letters in either case.
    static bool CodiceFiscaleValido(const QString &testo);
    bool DatoValido() const { return m_datoValido; }
    // A window's own check of the field may set the result as well.
    void DatoValido(bool valido) { m_datoValido = valido; }

    // Field directive: stored as given; Direttiva() gives it back, empty when none.
    QVariantList Direttiva() const { return m_direttiva; }
    void Direttiva(const QVariantList &direttiva) { m_direttiva = direttiva; }

    // F4 lookup: F4 in the bound control calls the owner's public method
    // (a slot or Q_INVOKABLE) named metodo with the code control and the
    // description control: metodo(QWidget *codice, QWidget *descrizione), or,
    // when the owner has no such method, metodo(QWidget *, QWidget *, QObject *extra).
    void LegaElencoF4(QObject *proprietario, const QString &metodo, QWidget *codice, QWidget *descrizione,
                      QObject *extra = nullptr);
    // The same with a function (for owners that are not QObjects).
    void LegaElencoF4(std::function<void(QWidget *codice, QWidget *descrizione)> elenco);
    bool HaElencoF4() const;
    // Runs the bound lookup as F4 does; false when none is bound.
    bool ApriElencoF4();

    // Settings.
    QString Etichetta() const { return m_etichetta; }
    void Etichetta(const QString &etichetta) { m_etichetta = etichetta; }
    qint32 TipoInput() const { return m_tipoInput; }
    void TipoInput(qint32 tipo);
    quint8 Decimali() const { return m_decimali; }
    void Decimali(quint8 decimali) { m_decimali = decimali; }
    bool Obbligatorio() const { return m_obbligatorio; }
    void Obbligatorio(bool obbligatorio) { m_obbligatorio = obbligatorio; }
    bool Maiuscolo() const { return m_maiuscolo; }
    void Maiuscolo(bool maiuscolo);
    bool SenzaSpazi() const { return m_senzaSpazi; }
    void SenzaSpazi(bool senzaSpazi);
    // 0: no limit.
    qint32 LunghezzaMassima() const { return m_lunghezzaMassima; }
    void LunghezzaMassima(qint32 lunghezza);
    QVariant ValoreMassimo() const { return m_valoreMassimo; }
    void ValoreMassimo(const QVariant &valore) { m_valoreMassimo = valore; }
    QVariant ValoreMinimo() const { return m_valoreMinimo; }
    void ValoreMinimo(const QVariant &valore) { m_valoreMinimo = valore; }
    // Enter in the control moves on to the next control as Tab does.
    // Leaving the bound control for another control of the same window runs
    // the field's check (the frame's DatiValidate for this descriptor, then
    // SchedaValidate), as Enter does; focus going to the frame's own
    // controls, a lookup list, a message or another window runs nothing.
    bool ControllaAllUscita() const { return m_controllaAllUscita; }
    void ControllaAllUscita(bool attivo) { m_controllaAllUscita = attivo; }

    bool PulsanteInvio() const { return m_pulsanteInvio; }
    void PulsanteInvio(bool attivo) { m_pulsanteInvio = attivo; }
    qint32 OpzioneData() const { return m_opzioneData; }
    void OpzioneData(qint32 opzione) { m_opzioneData = opzione; }
    qint32 OpzioneColonnaGriglia() const { return m_opzioneColonnaGriglia; }
    void OpzioneColonnaGriglia(qint32 opzione) { m_opzioneColonnaGriglia = opzione; }

    // Links between descriptors; an empty list removes every link.
    QList<cDato *> DatiCollegati() const;
    void DatiCollegati(const QList<cDato *> &dati);
    QList<cDato *> DatiRiferiti() const;
    void DatiRiferiti(const QList<cDato *> &dati);

signals:
    // The bound control's value changed (by the user or by Valore).
    void ValoreCambiato();

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void applicaImpostazioni();
    void cambiato();
    QString testoControllo() const;
    bool segnalaErrore(const QString &testo);

    QPointer<QWidget> m_controllo;
    QList<QMetaObject::Connection> m_connessioni;
    bool m_modificato = false;
    bool m_datoValido = true;
    QVariantList m_direttiva;
    QString m_etichetta;
    qint32 m_tipoInput = InputTesto;
    quint8 m_decimali = 2;
    bool m_obbligatorio = false;
    bool m_maiuscolo = false;
    bool m_senzaSpazi = false;
    qint32 m_lunghezzaMassima = 0;
    QVariant m_valoreMassimo;
    QVariant m_valoreMinimo;
    bool m_pulsanteInvio = false;
    bool m_controllaAllUscita = false;
    qint32 m_opzioneData = 0;
    qint32 m_opzioneColonnaGriglia = 0;
    QList<QPointer<cDato>> m_collegati;
    QList<QPointer<cDato>> m_riferiti;
    std::function<void(QWidget *, QWidget *)> m_elencoF4;
};

// The descriptor array aDati of a frame: slots 0 to n - 1, each holding one
// descriptor; an empty slot gets a fresh descriptor on first use.
class DatiScheda
{
public:
    DatiScheda() = default;
    DatiScheda(const DatiScheda &) = delete;
    DatiScheda &operator=(const DatiScheda &) = delete;

    // Drops every descriptor and makes n fresh ones.
    void Crea(int n);
    int Conteggio() const { return int(m_dati.size()); }
    // Descriptor k; an index outside 0 to Conteggio() - 1 raises Errore 9.
    cDato &operator[](int k);
    cDato &operator()(int k) { return (*this)[k]; }
    // Empties slot k (its links are dropped first).
    void Svuota(int k);
    // Drops every descriptor; the array keeps no slot.
    void Rilascia();

private:
    std::vector<std::unique_ptr<cDato>> m_dati;
};
